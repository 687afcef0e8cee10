#include "picture_view.h"

#include <QPainter>

#include "picture_image.h"
#include "window/picture_fit.h"

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // The view paints every pixel of itself, so showing a picture repaints
    // the view alone and not the frame behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setPicture(const skin::Bitmap& picture) {
    if (picture.empty()) {
        clear();
        return;
    }
    scaled_ = QImage();
    zorm::ConvertPicture(picture, image_);
    picture_ = picture;
    update();
}

void PictureView::clear() {
    picture_ = skin::Bitmap();
    image_ = QImage();
    scaled_ = QImage();
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush background = palette().brush(backgroundRole());
    const window::PictureRect r = image_.isNull()
                                      ? window::PictureRect{}
                                      : window::FitPicture(image_.width(), image_.height(), width(), height());
    const QRect shown(r.left, r.top, r.width, r.height);
    // The background around the picture (all of it without one).
    for (const QRect& band : QRegion(rect()).subtracted(shown)) painter.fillRect(band, background);
    if (shown.isEmpty()) return;  // no picture, or a line too thin to show at this size

    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize = (QSizeF(shown.size()) * ratio).toSize();
    if (deviceSize == image_.size()) {
        scaled_ = QImage();
        painter.drawImage(shown, image_);
        return;
    }
    // Scaled down, the picture is smoothed; at its own size on a screen of
    // scale factor 2 each pixel becomes a sharp square instead of a blur.
    // Either is drawn once for the screen's own pixels and kept: later paints
    // (an exposure, a label changed beside it) only copy it.
    const bool smooth = shown.size() != image_.size();
    if (scaled_.size() != deviceSize || scaled_.devicePixelRatio() != ratio) {
        scaled_ = zorm::Redrawn(image_, deviceSize, smooth);
        if (scaled_.isNull()) {  // no memory for the copy: drawn from the picture on every paint
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            painter.drawImage(shown, image_);
            return;
        }
        scaled_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(shown.topLeft(), scaled_);
}
