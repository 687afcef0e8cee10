/*
 * Centres a picture in a view, at its own size when it fits, otherwise shrunk with its proportions
 * kept, less truncation.
 */
#include "window/picture_fit.h"

#include <cstdint>

namespace window {

namespace {
// side * target / reference, truncated; 64-bit so large pictures cannot overflow.
int scaled(int side, int target, int reference) { return static_cast<int>(int64_t{side} * target / reference); }
}  // namespace

PictureRect FitPicture(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight) {
    int shownWidth = pictureWidth;
    int shownHeight = pictureHeight;
    if (pictureWidth > viewWidth || pictureHeight > viewHeight) {
        if (pictureWidth > pictureHeight) {
            shownWidth = viewWidth;
            shownHeight = scaled(pictureHeight, viewWidth, pictureWidth);
            // Fitting the longer side can leave the other too long: 400x300 in a 200x100 view
            // first gives 200x150, so the height decides and the result is 133x100.
            if (shownHeight > viewHeight) {
                shownHeight = viewHeight;
                shownWidth = scaled(pictureWidth, viewHeight, pictureHeight);
            }
        } else {
            shownHeight = viewHeight;
            shownWidth = scaled(pictureWidth, viewHeight, pictureHeight);
            if (shownWidth > viewWidth) {
                shownWidth = viewWidth;
                shownHeight = scaled(pictureHeight, viewWidth, pictureWidth);
            }
        }
    }
    // An odd leftover puts its extra pixel right or below: 200 - 133 = 67 leaves 33 on the left.
    return {(viewWidth - shownWidth) / 2, (viewHeight - shownHeight) / 2, shownWidth, shownHeight};
}

}  // namespace window
