#pragma once
// Reduces a drawn picture to a colour table and one index per pixel
// (median cut over a 5-5-5 colour histogram).

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace sample {

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
};

struct IndexedPicture {
    std::vector<Rgb8> palette;     // at most the requested number of colours
    std::vector<uint8_t> indices;  // width x height, rows top to bottom
};

std::vector<Rgb8> toRgb8(const Canvas& canvas);  // rows top to bottom

IndexedPicture quantise(const Canvas& canvas, size_t maxColours);

}  // namespace sample
