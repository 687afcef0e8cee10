#pragma once
// A picture's pixels as a QImage, and an image redrawn at another size: what
// the picture view and the overview draw from.

#include <QImage>
#include <QSize>

#include "skin/bitmap.h"

namespace zorm {

// The picture's pixels in image (Format_RGB32, 0xFFRRGGBB), converted
// straight into the image's rows. The rows are reused when image already has
// the picture's size and nobody shares them, so one picture after another of
// the same size allocates nothing; nothing is cleared first, since the
// conversion writes every pixel. An empty picture gives a null image. Raises
// std::bad_alloc, image left as it was, when no memory is left for new rows.
void ConvertPicture(const skin::Bitmap& picture, QImage& image);
QImage ImageOfPicture(const skin::Bitmap& picture);

// image drawn at size, smoothed (bilinear) or pixel for pixel; a null image
// when no memory is left for it. It is drawn in bands on the calling thread:
// Qt's raster engine hands a fill of many lines to its worker threads and
// waits for them, and on a busy machine that wait, not the work, decides how
// long a picture takes to appear. The pixels are those of one whole drawing.
QImage Redrawn(const QImage& image, QSize size, bool smooth);

}  // namespace zorm
