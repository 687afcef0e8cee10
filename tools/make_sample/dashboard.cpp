// The 800 x 480 background: a night dashboard with a speedometer, a rev
// counter, fuel and temperature bars, and status strips.

#include <cstdio>
#include <string>

#include "artwork.h"
#include "font.h"

namespace sample {

namespace {

const Rgb kSkyTop = hex(0x04060D);
const Rgb kSkyBottom = hex(0x0B1730);
const Rgb kFace = hex(0x060A14);
const Rgb kRim = hex(0x2B3E5C);
const Rgb kTrack = hex(0x132039);
const Rgb kAccent = hex(0x2FD8FF);
const Rgb kRed = hex(0xFF3B3B);
const Rgb kAmber = hex(0xFFB020);
const Rgb kGreen = hex(0x38E08C);
const Rgb kNeedle = hex(0xFF7A1A);
const Rgb kText = hex(0xD8E6F5);
const Rgb kDimText = hex(0x6F86A6);

// Values run clockwise from lower left to lower right. With a maximum of 240, the value 0 lies at
// 225 degrees, 120 at 90 (straight up) and 240 at -45. The maximum must not be 0, since angleOf
// divides by it.
struct Gauge {
    float cx, cy, radius;  // radius of the value track
    float maxValue;
    float startDeg = 225.0f, sweepDeg = 270.0f;
    float angleOf(float value) const { return startDeg - sweepDeg * value / maxValue; }
};

// The reading, steps and red limit are in the dial's own units, the track half width in pixels.
// The steps must be above 0, or the tick and label loops would never end.
struct Scale {
    float value;  // current reading
    float minorStep, majorStep, labelStep;
    float redFrom;  // start of the red zone
    float trackHalfWidth;
    float labelCell;
};

// Rounds to the nearest whole number for values from 0 up, so a label position that has drifted to
// 59.9999 still reads 60.
std::string numberText(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(v + 0.5f));
    return text;
}

// Paints from back to front, each layer blending over the ones before, so the order of the calls
// decides what stays visible.
void drawGauge(Canvas& c, const Gauge& g, const Scale& s) {
    // Bounds the pixels visited per shape. It must reach past the face, which ends at R + 26, and
    // leave room for the halo, which is cut off at this box.
    float R = g.radius, box = R + 40;
    auto within = [&](auto sdf, Rgb colour) { c.fill(g.cx - box, g.cy - box, g.cx + box, g.cy + box, colour, sdf); };
    auto halo = [&](auto sdf, Rgb colour, float radius, float strength) {
        c.glow(g.cx - box, g.cy - box, g.cx + box, g.cy + box, colour, sdf, radius, strength);
    };

    // Face with a rim and a faint blue halo around it.
    float faceR = R + 26;
    // A glow has full strength inside its shape, so it has to come before the face, which then
    // covers all but the part outside.
    halo([&](float x, float y) { return circleSdf(x, y, g.cx, g.cy, faceR); }, hex(0x0E3A66), 10.0f, 0.35f);
    within([&](float x, float y) { return circleSdf(x, y, g.cx, g.cy, faceR); }, kFace);
    // The absolute distance less 1.5 turns the disc into a ring 3 pixels wide centred on its edge.
    within([&](float x, float y) { return std::fabs(circleSdf(x, y, g.cx, g.cy, faceR)) - 1.5f; }, kRim);

    // Track, lit value arc and red zone.
    float hw = s.trackHalfWidth;
    within([&](float x, float y) { return arcSdf(x, y, g.cx, g.cy, R, g.startDeg, g.sweepDeg, hw); }, kTrack);
    // A reading of 88 out of 240 lights 270 * 88 / 240 = 99 degrees of the track.
    float litSweep = g.sweepDeg * s.value / g.maxValue;
    auto lit = [&](float x, float y) { return arcSdf(x, y, g.cx, g.cy, R, g.startDeg, litSweep, hw); };
    halo(lit, kAccent, 6.0f, 0.45f);
    within(lit, kAccent);
    // On the 240 dial a red zone from 200 starts at 0 degrees and sweeps 45, ending where the
    // track ends.
    float redStart = g.angleOf(s.redFrom), redSweep = g.sweepDeg * (g.maxValue - s.redFrom) / g.maxValue;
    within([&](float x, float y) { return arcSdf(x, y, g.cx, g.cy, R + hw + 9, redStart, redSweep, 2.5f); }, kRed);

    // Ticks inside the track, labels inside the ticks.
    float outer = R - hw - 5;
    // The small allowance keeps the last tick when repeated adding has carried v slightly past the
    // maximum.
    for (float v = 0; v <= g.maxValue + 0.001f; v += s.minorStep) {
        // The offset lifts a v just below a multiple over it: 59.9999 with a step of 20 leaves
        // about 0.001, not almost 20, and still counts as major.
        bool major = std::fmod(v + 0.001f, s.majorStep) < 0.01f;
        float len = major ? R * 0.12f : R * 0.06f;
        float ax, ay, bx, by;
        polar(g.cx, g.cy, outer, g.angleOf(v), ax, ay);
        polar(g.cx, g.cy, outer - len, g.angleOf(v), bx, by);
        Rgb colour = v >= s.redFrom ? kRed : major ? kText : kDimText;
        float width = major ? 1.6f : 0.8f;
        // The 3-pixel margin leaves room for the stroke's half width of up to 1.6 and its soft
        // edge.
        c.fill(std::min(ax, bx) - 3, std::min(ay, by) - 3, std::max(ax, bx) + 3, std::max(ay, by) + 3, colour,
               [&](float x, float y) { return segmentSdf(x, y, ax, ay, bx, by, width); });
    }
    for (float v = 0; v <= g.maxValue + 0.001f; v += s.labelStep) {
        float lx, ly;
        // Steps inward past the longest tick, then a gap that grows with the text size. On the
        // large dial this is 127 - 16.8 - 8 - 5.1, a circle of radius about 97.
        polar(g.cx, g.cy, outer - R * 0.12f - 8 - 3.0f * s.labelCell, g.angleOf(v), lx, ly);
        drawText(c, numberText(v), lx, ly - 3.5f * s.labelCell, s.labelCell, v >= s.redFrom ? kRed : kText,
                 Align::Centre);
    }

    // Needle from a short tail through the hub to just inside the ticks.
    float tx, ty, nx, ny;
    // A negative radius lands on the opposite side of the centre, which gives the tail: for a
    // needle at 126 degrees it points to -54.
    polar(g.cx, g.cy, -R * 0.12f, g.angleOf(s.value), tx, ty);
    polar(g.cx, g.cy, outer - 4, g.angleOf(s.value), nx, ny);
    auto needle = [&](float x, float y) { return segmentSdf(x, y, tx, ty, nx, ny, 2.2f); };
    halo(needle, kNeedle, 5.0f, 0.5f);
    within(needle, kNeedle);
    // Drawn after the needle so that it covers the crossing at the centre.
    float hub = R * 0.09f + 4;
    within([&](float x, float y) { return circleSdf(x, y, g.cx, g.cy, hub); }, hex(0x1A2234));
    within([&](float x, float y) { return std::fabs(circleSdf(x, y, g.cx, g.cy, hub)) - 1.5f; }, kNeedle);
}

// Overwrites every pixel instead of blending, so it has to run before anything else is drawn. The
// blend divides by height - 1, so the canvas must be more than one row high.
void drawBackground(Canvas& c) {
    for (int y = 0; y < c.height(); ++y) {
        Rgb row = mix(kSkyTop, kSkyBottom, float(y) / float(c.height() - 1));
        for (int x = 0; x < c.width(); ++x) c.at(x, y) = row;
    }
    // Perspective lines of a road surface under the gauges.
    for (int i = -6; i <= 6; ++i) {
        // The lines fan out downwards: the outermost left one runs from x = 292 to x = -740, and
        // the canvas edge cuts it off.
        float ax = 400.0f + float(i) * 18.0f, ay = 300.0f, bx = 400.0f + float(i) * 190.0f, by = 480.0f;
        c.fill(
            0, 300, 800, 480, hex(0x10365E), [&](float x, float y) { return segmentSdf(x, y, ax, ay, bx, by, 0.6f); },
            0.35f);
    }
}

void drawTopStrip(Canvas& c) {
    // The box extends past the canvas on three sides, so only its lower edge at y = 42 shows.
    c.fill(
        0, 0, 800, 44, hex(0x0A1222), [](float x, float y) { return roundedBoxSdf(x, y, -10, -10, 810, 42, 0); }, 0.9f);
    // Row 42 has its pixel centres at 42.5, so a half width of 0.5 covers that row fully and its
    // neighbours not at all, giving a sharp one-pixel line.
    auto line = [](float x, float y) { return segmentSdf(x, y, 0, 42.5f, 800, 42.5f, 0.5f); };
    c.glow(0, 30, 800, 56, kAccent, line, 3.0f, 0.25f);
    c.fill(0, 38, 800, 46, kAccent, line, 0.8f);
    drawText(c, "12:45", 22, 13, 2.4f, kText);
    drawText(c, "ZORM", 400, 13, 2.4f, kAccent, Align::Centre);
    drawText(c, "21*C", 778, 13, 2.4f, kText, Align::Right);
}

void drawBars(Canvas& c) {
    c.fill(600, 140, 780, 410, hex(0x081020),
           [](float x, float y) { return roundedBoxSdf(x, y, 602, 142, 778, 408, 14); });
    c.fill(598, 138, 782, 412, kRim,
           [](float x, float y) { return std::fabs(roundedBoxSdf(x, y, 602, 142, 778, 408, 14)) - 1.0f; });
    // lit counts segments out of 10 from the bottom. The reading is separate text, so a change to
    // one needs a matching change to the other.
    struct Bar {
        float x;
        int lit;
        const char* label;
        const char* reading;
        bool hotAtTop;
    };
    for (const Bar& bar : {Bar{650, 7, "FUEL", "70%", false}, Bar{730, 6, "TEMP", "90*C", true}}) {
        drawText(c, bar.reading, bar.x, 156, 1.8f, kText, Align::Centre);
        for (int k = 0; k < 10; ++k) {
            // Segments stack upwards, 13 pixels high with gaps of 5: k = 0 spans y 359 to 372 and
            // k = 9 spans 197 to 210.
            float y1 = 372 - float(k) * 18.0f, y0 = y1 - 13;
            // Colour goes by the segment's place, not by the reading. Seven lit fuel segments show
            // two red, two amber and three green, while six lit temperature segments stop just
            // short of amber.
            Rgb colour = bar.hotAtTop ? (k >= 8   ? kRed
                                         : k >= 6 ? kAmber
                                                  : kAccent)
                                      : (k < 2   ? kRed
                                         : k < 4 ? kAmber
                                                 : kGreen);
            bool on = k < bar.lit;
            auto seg = [&](float x, float y) { return roundedBoxSdf(x, y, bar.x - 22, y0, bar.x + 22, y1, 3); };
            // The glow goes first, so that the segment's own fill covers the part inside it.
            if (on) c.glow(bar.x - 34, y0 - 12, bar.x + 34, y1 + 12, colour, seg, 4.0f, 0.3f);
            c.fill(bar.x - 24, y0 - 2, bar.x + 24, y1 + 2, on ? colour : kTrack, seg);
        }
        drawText(c, bar.label, bar.x, 386, 1.8f, kDimText, Align::Centre);
    }
}

void drawBottomStrip(Canvas& c) {
    c.fill(
        0, 430, 800, 480, hex(0x0A1222), [](float x, float y) { return roundedBoxSdf(x, y, -10, 436, 810, 490, 0); },
        0.9f);
    c.fill(0, 430, 800, 442, kRim, [](float x, float y) { return segmentSdf(x, y, 0, 436.5f, 800, 436.5f, 0.5f); });
    drawText(c, "ODO 012345 KM", 22, 451, 2.0f, kDimText);
    drawText(c, "TRIP 128.4 KM", 778, 451, 2.0f, kDimText, Align::Right);
    // One shape serves both calls below, so the halo follows the outline of the badge.
    auto gear = [](float x, float y) { return roundedBoxSdf(x, y, 382, 444, 418, 474, 6); };
    c.glow(370, 432, 430, 480, kAccent, gear, 4.0f, 0.35f);
    c.fill(380, 442, 420, 476, hex(0x0A2A40), gear);
    drawText(c, "D", 400, 451, 2.4f, kAccent, Align::Centre);
}

}  // namespace

// The background comes first and each gauge before its captions, because the gauge's opaque face
// would hide text drawn earlier.
Canvas drawDashboard() {
    Canvas c(800, 480, kSkyTop);
    drawBackground(c);
    drawTopStrip(c);
    drawGauge(c, Gauge{122, 262, 78, 8}, Scale{3.2f, 0.5f, 1, 1, 6.5f, 5, 1.5f});
    drawText(c, "RPM", 122, 298, 1.8f, kDimText, Align::Centre);
    drawText(c, "X1000", 122, 316, 1.2f, kDimText, Align::Centre);
    // The face has a radius of 166 and starts at x = 234, 8 pixels from the small gauge's face,
    // which ends at 226. A larger radius would make them overlap.
    drawGauge(c, Gauge{400, 248, 140, 240}, Scale{88, 10, 20, 20, 200, 8, 1.7f});
    // This text does not follow the 88 passed as the gauge's reading; both have to be changed
    // together.
    drawText(c, "88", 400, 300, 7.0f, kText, Align::Centre);
    drawText(c, "KM/H", 400, 362, 2.0f, kAccent, Align::Centre);
    drawBars(c);
    drawBottomStrip(c);
    return c;
}

}  // namespace sample
