#pragma once
// The pictures of the sample skin, drawn by code. A firmware number above 1
// draws a later firmware's skin: some pictures changed, as an update changes
// them.

#include "canvas.h"

namespace sample {

Canvas drawDashboard();                     // 800 x 480 night dashboard background
Canvas drawPowerIcon();                     // 37 x 29, two colours
Canvas drawMusicIcon();                     // 48 x 48, sixteen colours
Canvas drawMenuButton(int firmware = 1);    // 120 x 40; firmware 2 frames it in amber
Canvas drawNaviButton(int firmware = 1);    // 160 x 48; firmware 2 in blue
Canvas drawHomeIcon();                      // 66 x 50
Canvas drawSettingsIcon(int firmware = 1);  // 48 x 48; firmware 2 at 56 x 56

// Fills the shape row by row with a vertical blend from top to bottom colour.
template <class Sdf>
void fillVertical(Canvas& canvas, float x0, float y0, float x1, float y1, Rgb top, Rgb bottom, Sdf sdf,
                  float opacity = 1.0f) {
    for (int y = int(y0); y <= int(y1); ++y) {
        float t = y1 > y0 ? std::clamp((float(y) - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        canvas.fill(x0, float(y), x1, float(y), mix(top, bottom, t), sdf, opacity);
    }
}

}  // namespace sample
