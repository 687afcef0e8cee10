#pragma once
// A 5 x 7 dot-matrix font for the labels drawn on the sample pictures.

#include <string>

#include "canvas.h"

namespace sample {

enum class Align { Left, Centre, Right };

// Width in pixels of text drawn at the given cell size.
float textWidth(const std::string& text, float cell);

// Draws text with its top edge at y; x is its left edge, centre or right
// edge as align says. '*' draws a degree sign. Unknown characters draw nothing.
void drawText(Canvas& canvas, const std::string& text, float x, float y, float cell, Rgb colour,
              Align align = Align::Left, float opacity = 1.0f);

}  // namespace sample
