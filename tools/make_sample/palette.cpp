/*
 * Turns a float canvas into 8-bit pixels and, for indexed pictures, into a small palette with one
 * index per pixel. The pixels are counted into a histogram, the occupied bins are split into
 * boxes, each box gives one palette entry, and a table from bin to entry then translates the
 * pixels. Pixels that share a bin therefore always get the same index.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sample {

namespace {

uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

constexpr int kBins = 32 * 32 * 32;
// Keeps the top five bits of each channel, red highest: (255, 128, 0) gives 31, 16, 0 and bin
// 32256. The largest result is 32767, just inside kBins.
int binOf(Rgb8 c) { return (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3); }

struct Bin {
    uint64_t count = 0;
    // Sums of the full 8-bit values, so that a mean keeps the precision the bin number drops.
    uint64_t sum[3] = {0, 0, 0};
};

// A box of occupied histogram bins.
struct Box {
    std::vector<int> bins;
    uint64_t pixels = 0;
    int longestAxis = 0;
    int range = 0;
};

// Finds the widest axis from the bin numbers alone. It sees no histogram, so it leaves pixels at 0
// and the caller must add the counts afterwards. On equal ranges the earlier axis wins, red before
// green before blue; an empty box ends with range -1.
void measure(Box& box) {
    box.pixels = 0;
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (int b : box.bins)
        for (int axis = 0; axis < 3; ++axis) {
            int v = (b >> (10 - 5 * axis)) & 31;
            lo[axis] = std::min(lo[axis], v);
            hi[axis] = std::max(hi[axis], v);
        }
    box.range = -1;
    for (int axis = 0; axis < 3; ++axis)
        if (hi[axis] - lo[axis] > box.range) {
            box.range = hi[axis] - lo[axis];
            box.longestAxis = axis;
        }
}

}  // namespace

std::vector<Rgb8> toRgb8(const Canvas& canvas) {
    std::vector<Rgb8> out;
    out.reserve(size_t(canvas.width()) * canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb& p = canvas.at(x, y);
            out.push_back({toByte(p.r), toByte(p.g), toByte(p.b)});
        }
    return out;
}

// maxColours must not exceed 256, since an index is one byte. There is always at least one box, so
// an empty canvas yields a single black entry and no indices.
IndexedPicture quantise(const Canvas& canvas, size_t maxColours) {
    std::vector<Rgb8> pixels = toRgb8(canvas);
    std::vector<Bin> histogram(kBins);
    for (Rgb8 c : pixels) {
        Bin& bin = histogram[binOf(c)];
        ++bin.count;
        bin.sum[0] += c.r;
        bin.sum[1] += c.g;
        bin.sum[2] += c.b;
    }

    std::vector<Box> boxes(1);
    for (int b = 0; b < kBins; ++b)
        if (histogram[b].count) boxes[0].bins.push_back(b);
    measure(boxes[0]);
    for (int b : boxes[0].bins) boxes[0].pixels += histogram[b].count;

    // Split the most populous box that still spans more than one bin, at the
    // pixel median of its longest axis.
    while (boxes.size() < maxColours) {
        Box* widest = nullptr;
        double bestScore = 0;
        for (Box& box : boxes) {
            if (box.bins.size() < 2) continue;
            // Weighs pixels by extent: 100 pixels with range 9 score 1000 and go before 300 pixels
            // with range 1, which score 600.
            double score = double(box.pixels) * (box.range + 1);
            if (score > bestScore) {
                bestScore = score;
                widest = &box;
            }
        }
        if (!widest) break;
        int axis = widest->longestAxis;
        int shift = 10 - 5 * axis;
        std::sort(widest->bins.begin(), widest->bins.end(),
                  [shift](int a, int b) { return ((a >> shift) & 31) < ((b >> shift) & 31); });
        uint64_t half = widest->pixels / 2, seen = 0;
        size_t cut = 1;
        for (; cut < widest->bins.size(); ++cut) {
            seen += histogram[widest->bins[cut - 1]].count;
            if (seen >= half) break;
        }
        // Both halves must keep a bin. With counts 1, 1, 6 half is 4, the loop runs out at cut 3,
        // and this brings it back to 2.
        cut = std::min(cut, widest->bins.size() - 1);
        Box upper;
        upper.bins.assign(widest->bins.begin() + long(cut), widest->bins.end());
        widest->bins.resize(cut);
        for (Box* box : {widest, &upper}) {
            measure(*box);
            for (int b : box->bins) box->pixels += histogram[b].count;
        }
        // May reallocate boxes, after which widest is no longer valid; nothing may use it below
        // this point.
        boxes.push_back(std::move(upper));
    }

    IndexedPicture result;
    for (const Box& box : boxes) {
        uint64_t sum[3] = {0, 0, 0};
        for (int b : box.bins)
            for (int c = 0; c < 3; ++c) sum[c] += histogram[b].sum[c];
        uint64_t n = std::max<uint64_t>(box.pixels, 1);
        result.palette.push_back({uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)});
    }

    // Each occupied bin maps to the palette entry nearest its mean colour.
    std::vector<uint8_t> lookup(kBins, 0);
    for (int b = 0; b < kBins; ++b) {
        const Bin& bin = histogram[b];
        if (!bin.count) continue;
        double n = double(bin.count);
        double mean[3] = {double(bin.sum[0]) / n, double(bin.sum[1]) / n, double(bin.sum[2]) / n};
        double best = std::numeric_limits<double>::max();
        for (size_t i = 0; i < result.palette.size(); ++i) {
            const Rgb8& p = result.palette[i];
            double dr = mean[0] - p.r, dg = mean[1] - p.g, db = mean[2] - p.b;
            double d = dr * dr * 0.30 + dg * dg * 0.59 + db * db * 0.11;
            // Searches the whole palette, so a bin may land on another box's entry. On a tie the
            // lower index stays.
            if (d < best) {
                best = d;
                lookup[b] = uint8_t(i);
            }
        }
    }
    result.indices.reserve(pixels.size());
    for (Rgb8 c : pixels) result.indices.push_back(lookup[binOf(c)]);
    return result;
}

}  // namespace sample
