/*
 * Converts a skin::Bitmap into a QImage and scales a QImage with QPainter. ImageOfPicture is
 * ConvertPicture started from a null image, so it has no rows to reuse; Redrawn works on QImages
 * alone.
 */
#include "picture_image.h"

#include <QPainter>
#include <cstdint>
#include <new>
#include <span>

namespace zorm {

void ConvertPicture(const skin::Bitmap& picture, QImage& image) {
    if (picture.empty()) {
        image = QImage();
        return;
    }
    const QSize size(picture.width(), picture.height());
    // bits() on a shared image would first copy its old pixels, only for them to be overwritten,
    // so a shared image gets fresh rows instead.
    const bool reusable = image.size() == size && image.format() == QImage::Format_RGB32 && image.isDetached();
    QImage fresh;
    if (!reusable) {
        fresh = QImage(size, QImage::Format_RGB32);
        if (fresh.isNull()) throw std::bad_alloc();
    }
    QImage& target = reusable ? image : fresh;
    // 32-bit rows are never padded: the rows are width x height values in a row.
    auto* pixels = reinterpret_cast<uint32_t*>(target.bits());
    picture.toRgb32(std::span<uint32_t>(pixels, size_t(size.width()) * size_t(size.height())));
    if (!reusable) image = std::move(fresh);
}

QImage ImageOfPicture(const skin::Bitmap& picture) {
    QImage image;
    ConvertPicture(picture, image);
    return image;
}

QImage Redrawn(const QImage& image, QSize size, bool smooth) {
    QImage target(size, QImage::Format_RGB32);
    if (target.isNull()) return target;
    // Below the raster engine's threshold for its worker threads.
    constexpr int kBandLines = 48;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    for (int top = 0; top < size.height(); top += kBandLines) {
        // The clip changes but the drawing stays the full-size one, so no scaling seam appears
        // between bands. A height of 100 gives bands at 0, 48 and 96.
        painter.setClipRect(QRect(0, top, size.width(), kBandLines));
        painter.drawImage(target.rect(), image);
    }
    return target;
}

}  // namespace zorm
