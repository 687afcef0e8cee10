// The small pictures of the sample skin: buttons and icons.

#include "artwork.h"
#include "font.h"

namespace sample {

namespace {
const Rgb kNavy = hex(0x0B1630);
const Rgb kAccent = hex(0x2FD8FF);
const Rgb kText = hex(0xE8F1FA);
}  // namespace

// The arc covers 240 of 360 degrees and leaves a gap of 120, and the upright stroke at cx shares
// the arc's centre line. Only navy and the accent are used, because main.cpp reduces this picture
// to two colours at 1 bit; a third colour would be merged into one of them.
Canvas drawPowerIcon() {
    Canvas c(37, 29, kNavy);
    float cx = 18.5f, cy = 15.5f;
    c.fill(0, 0, 37, 29, kAccent, [&](float x, float y) { return arcSdf(x, y, cx, cy, 9.5f, 60, 300, 1.8f); });
    c.fill(0, 0, 37, 29, kAccent, [&](float x, float y) { return segmentSdf(x, y, cx, 3.5f, cx, 14.5f, 1.8f); });
    return c;
}

Canvas drawMusicIcon() {
    Canvas c(48, 48, hex(0x050810));
    auto disc = [](float x, float y) { return circleSdf(x, y, 24, 24, 22); };
    fillVertical(c, 0, 0, 47, 47, hex(0x1B2C4A), hex(0x0A1222), disc);
    // The absolute distance less 1 turns the disc into a ring 2 pixels wide on its edge. It spans
    // radii 21 to 23 around 24, so it ends 1 pixel inside the 48-pixel tile.
    c.fill(0, 0, 48, 48, kAccent, [&](float x, float y) { return std::fabs(disc(x, y)) - 1.0f; });
    Rgb note = hex(0xFFB020);
    c.fill(0, 0, 48, 48, note, [](float x, float y) { return circleSdf(x, y, 17, 32, 4.5f); });
    c.fill(0, 0, 48, 48, note, [](float x, float y) { return circleSdf(x, y, 31, 29, 4.5f); });
    // Each stem stands 3.5 right of its note head's centre (17 to 20.5, 31 to 34.5), inside the
    // 4.5 radius, so it joins the head. The last stroke links the two stem tops.
    c.fill(0, 0, 48, 48, note, [](float x, float y) { return segmentSdf(x, y, 20.5f, 31, 20.5f, 13, 1.2f); });
    c.fill(0, 0, 48, 48, note, [](float x, float y) { return segmentSdf(x, y, 34.5f, 28, 34.5f, 10, 1.2f); });
    c.fill(0, 0, 48, 48, note, [](float x, float y) { return segmentSdf(x, y, 20.5f, 13, 34.5f, 10, 2.2f); });
    return c;
}

Canvas drawMenuButton(int firmware) {
    Canvas c(120, 40, hex(0x04060D));
    auto body = [](float x, float y) { return roundedBoxSdf(x, y, 1, 1, 119, 39, 9); };
    fillVertical(c, 0, 0, 119, 39, hex(0x22385C), hex(0x0C1528), body);
    const Rgb frame = firmware >= 2 ? hex(0xFFB020) : kAccent;
    // The band covers distances from -1.1 to 0.1, so the frame lies almost wholly within the
    // body's edge.
    c.fill(0, 0, 120, 40, frame, [&](float x, float y) { return std::fabs(body(x, y) + 0.5f) - 0.6f; });
    drawText(c, "MENU", 60, 13, 2.0f, kText, Align::Centre);
    return c;
}

Canvas drawNaviButton(int firmware) {
    Canvas c(160, 48, hex(0x04060D));
    auto body = [](float x, float y) { return roundedBoxSdf(x, y, 1, 1, 159, 47, 12); };
    const bool blue = firmware >= 2;
    fillVertical(c, 0, 0, 159, 47, hex(blue ? 0x1F6FA3 : 0x1FA37A), hex(blue ? 0x0B2A4A : 0x0B4A3A), body);
    c.fill(0, 0, 160, 48, hex(blue ? 0x7CC8F5 : 0x7CF5C8),
           [&](float x, float y) { return std::fabs(body(x, y) + 0.5f) - 0.6f; });
    // A navigation arrow left of the label.
    c.fill(0, 0, 160, 48, kText, [](float x, float y) { return segmentSdf(x, y, 30, 34, 38, 13, 1.6f); });
    // The strokes share the points (30,34), (38,13), (46,34) and (38,28), closing an arrowhead
    // with a notched base. The label is centred on 98 rather than the middle, 80, to leave room
    // for it.
    c.fill(0, 0, 160, 48, kText, [](float x, float y) { return segmentSdf(x, y, 38, 13, 46, 34, 1.6f); });
    c.fill(0, 0, 160, 48, kText, [](float x, float y) { return segmentSdf(x, y, 30, 34, 38, 28, 1.6f); });
    c.fill(0, 0, 160, 48, kText, [](float x, float y) { return segmentSdf(x, y, 38, 28, 46, 34, 1.6f); });
    drawText(c, "NAVI", 98, 17, 2.0f, kText, Align::Centre);
    return c;
}

Canvas drawHomeIcon() {
    Canvas c(66, 50, kNavy);
    Rgb line = kAccent;
    auto stroke = [&](float ax, float ay, float bx, float by) {
        c.fill(0, 0, 66, 50, line, [=](float x, float y) { return segmentSdf(x, y, ax, ay, bx, by, 1.8f); });
    };
    stroke(12, 24, 33, 7);
    stroke(33, 7, 54, 24);
    // The walls start just below the roof line, which passes y of about 19 at x = 18.
    stroke(18, 21, 18, 43);
    stroke(48, 21, 48, 43);
    stroke(18, 43, 48, 43);
    c.fill(0, 0, 66, 50, hex(0xFFB020), [](float x, float y) { return roundedBoxSdf(x, y, 28, 30, 38, 43, 2); });
    return c;
}

Canvas drawSettingsIcon(int firmware) {
    // Firmware 2 draws the same gear on a larger tile.
    const int size = firmware >= 2 ? 56 : 48;
    // Everything is placed from mid, while the radii stay fixed: the 56-pixel tile gains 4 pixels
    // of margin on each side and the gear keeps its size.
    const float mid = float(size) / 2;
    const auto side = float(size);
    Canvas c(size, size, hex(0x0A1222));
    Rgb metal = hex(0xB8C7DA);
    for (int k = 0; k < 8; ++k) {
        float ax, ay, bx, by;
        // Eight teeth, 45 degrees apart, run from radius 12 to 19. Their inner ends lie under the
        // disc of radius 14 drawn next.
        polar(mid, mid, 12, 45.0f * float(k) + 22.5f, ax, ay);
        polar(mid, mid, 19, 45.0f * float(k) + 22.5f, bx, by);
        c.fill(0, 0, side, side, metal, [=](float x, float y) { return segmentSdf(x, y, ax, ay, bx, by, 3.2f); });
    }
    c.fill(0, 0, side, side, metal, [=](float x, float y) { return circleSdf(x, y, mid, mid, 14); });
    // The hole is painted, not cut, so it must follow the disc and use the same colour as the
    // canvas background.
    c.fill(0, 0, side, side, hex(0x0A1222), [=](float x, float y) { return circleSdf(x, y, mid, mid, 6); });
    c.fill(0, 0, side, side, kAccent, [=](float x, float y) { return std::fabs(circleSdf(x, y, mid, mid, 6)) - 1.0f; });
    return c;
}

}  // namespace sample
