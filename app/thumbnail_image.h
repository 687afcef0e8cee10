#pragma once
// A thumbnail as the overview and the import plan show it: the frame of
// window::thumbnail's size, colour and width, white inside, and the picture
// fitted into it.

#include <QColor>
#include <QImage>
#include <QSize>

#include "window/thumbnails.h"

namespace zorm {

QSize SizeOf(window::thumbnail::Size size);
QColor ColourOf(uint32_t argb);

// The thumbnail of image (null: the empty frame) in a frame of size
// (device-independent pixels), drawn for ratio device pixels per pixel. The
// frame is drawn in device pixels, so it stays one (or three) device pixels
// wide and sharp at any scale; the picture is fitted as the picture view
// fits it, and one shown at its own size is enlarged pixel by pixel on a
// dense screen, never blurred.
QImage DrawThumbnail(const QImage& image, window::thumbnail::Mark mark, window::thumbnail::Size size, qreal ratio);

}  // namespace zorm
