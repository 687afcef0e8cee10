#pragma once
// Where the picture view draws a picture: centred, at its own size when it
// fits, otherwise scaled down (never up) with its proportions kept.

namespace window {

struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The longer side (the width when width > height, else the height) is fitted
// to the view first and the other side truncated to whole pixels; if that side
// still overflows it is fitted instead. Offsets are (view - shown) div 2.
PictureRect FitPicture(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight);

}  // namespace window
