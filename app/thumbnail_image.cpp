/*
 * Draws a framed thumbnail onto a canvas measured in device pixels. The picture is fitted in
 * unscaled pixels first, and only the resulting rectangle is multiplied by ratio.
 */
#include "thumbnail_image.h"

#include <QPainter>

#include "window/picture_fit.h"

namespace zorm {

QSize SizeOf(window::thumbnail::Size size) { return {size.width, size.height}; }

// The alpha byte is dropped, so the colour comes out opaque.
QColor ColourOf(uint32_t argb) {
    using namespace window::thumbnail;
    return {Red(argb), Green(argb), Blue(argb)};
}

QImage DrawThumbnail(const QImage& image, window::thumbnail::Mark mark, window::thumbnail::Size size, qreal ratio) {
    const QSize device = (QSizeF(SizeOf(size)) * ratio).toSize();
    QImage canvas(device, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    const int border = window::thumbnail::FrameWidth(mark);
    painter.fillRect(QRect(QPoint(0, 0), device), ColourOf(window::thumbnail::FrameColour(mark)));
    const QRect inner = QRect(QPoint(0, 0), device).adjusted(border, border, -border, -border);
    // White covers all but the outer border pixels of the frame colour, which leaves the frame.
    painter.fillRect(inner, Qt::white);
    if (image.isNull()) return canvas;
    const window::PictureRect r =
        window::FitPicture(image.width(), image.height(), size.width - 2 * border, size.height - 2 * border);
    // At ratio 2, a fitted 40 x 30 picture at left 5 becomes 80 x 60, starting 10 device pixels
    // inside the frame.
    const QRect target =
        QRectF(inner.left() + r.left * ratio, inner.top() + r.top * ratio, r.width * ratio, r.height * ratio).toRect();
    const bool ownSize = r.width == image.width() && r.height == image.height();
    painter.drawImage(target.topLeft(), image.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                     ownSize ? Qt::FastTransformation : Qt::SmoothTransformation));
    return canvas;
}

}  // namespace zorm
