#include "picture_view.h"

#include <QPainter>
#include <cstdint>
#include <vector>

#include "window/picture_fit.h"

namespace {

using Pixels = std::vector<uint32_t>;

void releasePixels(void* pixels) { delete static_cast<Pixels*>(pixels); }

// Hands the 0xFFRRGGBB values to a QImage that keeps the vector alive until
// the last shared copy of the image is gone.
QImage wrapPixels(const skin::Bitmap& picture) {
    if (picture.empty()) return {};
    auto* pixels = new Pixels(picture.toRgb32());
    const int width = picture.width();
    // The pixels are the image's own buffer; QImage addresses it as bytes.
    auto* bytes = reinterpret_cast<uchar*>(pixels->data());
    return QImage(bytes, width, picture.height(), qsizetype{width} * 4, QImage::Format_RGB32,
                  releasePixels, pixels);
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::setPicture(const skin::Bitmap& picture) {
    QImage image = wrapPixels(picture);
    picture_ = picture;
    image_ = std::move(image);
    update();
}

void PictureView::clear() {
    picture_ = skin::Bitmap();
    image_ = QImage();
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    const window::PictureRect r = window::FitPicture(image_.width(), image_.height(), width(), height());
    QPainter painter(this);
    // Scaled down, the picture is smoothed; at its own size it is drawn pixel
    // for pixel, which on a screen of scale factor 2 enlarges each pixel to a
    // sharp square instead of blurring it.
    const bool ownSize = r.width == image_.width() && r.height == image_.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !ownSize);
    painter.drawImage(QRect(r.left, r.top, r.width, r.height), image_);
}
