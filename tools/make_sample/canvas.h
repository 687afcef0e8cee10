#pragma once
// A floating-point RGB drawing surface with anti-aliased shapes described by
// signed distance functions (pixels; negative inside the shape).

#include <algorithm>
#include <cmath>
#include <vector>

namespace sample {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Rgb from 0xRRGGBB.
inline Rgb hex(unsigned v) {
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f};
}

class Canvas {
public:
    Canvas(int width, int height, Rgb fill) : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    const Rgb& at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

    void blend(int x, int y, Rgb c, float alpha) {
        if (alpha <= 0) return;
        Rgb& p = at(x, y);
        p = mix(p, c, std::min(alpha, 1.0f));
    }

    // Fills the shape, with one pixel of anti-aliasing at its edge. The box
    // (x0, y0)-(x1, y1) bounds the work; sdf(px, py) is evaluated at pixel centres.
    template <class Sdf>
    void fill(float x0, float y0, float x1, float y1, Rgb c, Sdf sdf, float opacity = 1.0f) {
        forBox(x0, y0, x1, y1, [&](int x, int y, float px, float py) {
            float coverage = std::clamp(0.5f - sdf(px, py), 0.0f, 1.0f);
            blend(x, y, c, coverage * opacity);
        });
    }

    // A soft halo that fades with distance outside the shape.
    template <class Sdf>
    void glow(float x0, float y0, float x1, float y1, Rgb c, Sdf sdf, float radius, float strength) {
        forBox(x0, y0, x1, y1, [&](int x, int y, float px, float py) {
            float d = std::max(sdf(px, py), 0.0f);
            blend(x, y, c, strength * std::exp(-d / radius));
        });
    }

private:
    template <class F>
    void forBox(float x0, float y0, float x1, float y1, F f) {
        int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
        int ix1 = std::min(width_ - 1, int(std::ceil(x1))), iy1 = std::min(height_ - 1, int(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) f(x, y, float(x) + 0.5f, float(y) + 0.5f);
    }

    int width_, height_;
    std::vector<Rgb> pixels_;
};

// ---- signed distance functions ----

inline float circleSdf(float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) - r; }

// A stroke of half width hw from (ax, ay) to (bx, by) with round ends.
inline float segmentSdf(float px, float py, float ax, float ay, float bx, float by, float hw) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - hw;
}

inline float roundedBoxSdf(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Point on a circle at a compass-free angle: degrees counter-clockwise from
// the positive x axis, with screen y pointing down.
inline void polar(float cx, float cy, float r, float degrees, float& x, float& y) {
    float a = degrees * 3.14159265f / 180.0f;
    x = cx + r * std::cos(a);
    y = cy - r * std::sin(a);
}

// A stroke of half width hw along a circle of radius r, starting at
// startDeg and running sweepDeg clockwise, with round ends.
inline float arcSdf(float px, float py, float cx, float cy, float r, float startDeg, float sweepDeg, float hw) {
    float deg = std::atan2(-(py - cy), px - cx) * 180.0f / 3.14159265f;
    float t = std::fmod(startDeg - deg + 720.0f, 360.0f);
    if (t <= sweepDeg) return std::fabs(std::hypot(px - cx, py - cy) - r) - hw;
    float ax, ay, bx, by;
    polar(cx, cy, r, startDeg, ax, ay);
    polar(cx, cy, r, startDeg - sweepDeg, bx, by);
    return std::min(std::hypot(px - ax, py - ay), std::hypot(px - bx, py - by)) - hw;
}

}  // namespace sample
