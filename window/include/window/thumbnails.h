#pragma once
// How both windows draw a thumbnail: the sizes of the frames and of the
// overview's cells, the frame's colour and width, and which mark a picture
// carries. A view draws the frame and fits the picture inside it; it takes
// every size and colour from here.

#include <cstdint>

#include "skin/diff_picture.h"

namespace window {

class Overview;

namespace thumbnail {

// A size at 96 dpi; a view scales it to its screen.
struct Size {
    int width;
    int height;
};

// The overview's thumbnails, and the import plan's (its Before and After columns).
inline constexpr Size kOverview{96, 72};
inline constexpr Size kImport{64, 40};
// The room around an import thumbnail in its cell: on each side, and above and
// below together.
inline constexpr int kImportPadding = 4;
// One cell of the overview's grid: the frame and two lines of caption beneath
// it; in compare mode a third line names the difference.
inline constexpr Size kOverviewCell{112, 112};
inline constexpr Size kCompareCell{112, 128};

// What a thumbnail's frame marks.
enum class Mark { None, Replaced, Differs };

// Colours as 0xAARRGGBB. A difference is marked in the colour its changed
// pixels are shown in side by side.
inline constexpr uint32_t kFrameColour = 0xFF9AA3ADu;
inline constexpr uint32_t kReplacedColour = 0xFFE06C00u;
inline constexpr uint32_t kDiffersColour = skin::kChangedPixelColour;

// The mark of a picture: a difference wins over a replacement.
Mark MarkOf(bool replaced, bool differs);
// The mark of the overview's item.
Mark MarkOf(const Overview& overview, int item);

// The frame's width at 96 dpi: 1 pixel, 3 for a marked picture.
int FrameWidth(Mark mark);
// The frame's colour.
uint32_t FrameColour(Mark mark);

// The channels of a colour.
constexpr int Red(uint32_t colour) { return static_cast<int>((colour >> 16) & 0xFF); }
constexpr int Green(uint32_t colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int Blue(uint32_t colour) { return static_cast<int>(colour & 0xFF); }

}  // namespace thumbnail
}  // namespace window
