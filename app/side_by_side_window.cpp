#include "side_by_side_window.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "user_interaction.h"
#include "window_style.h"

namespace {
// The picture's 0xAARRGGBB values are QImage's ARGB32 pixels; the image is a
// copy, so the window keeps nothing of the logic's.
QImage imageOf(const skin::RgbaPicture& picture) {
    if (picture.width == 0 || picture.height == 0) return {};
    QImage image(static_cast<int>(picture.width), static_cast<int>(picture.height), QImage::Format_ARGB32);
    for (uint32_t y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixels.data() + size_t{y} * picture.width, picture.width,
                    reinterpret_cast<uint32_t*>(image.scanLine(static_cast<int>(y))));
    const int zoom = window::SideBySideZoom(picture.width, picture.height);
    if (zoom == 1) return image;
    // Enlarged pixel by pixel: a changed pixel stays a sharp square.
    return image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
}  // namespace

SideBySideWindow::SideBySideWindow(const window::SideBySide& shown, QWidget* owner)
    : QWidget(owner, Qt::Window),
      panels_(new QLabel(this)),
      description_(new QLabel(this)),
      area_(new QScrollArea(this)) {
    setObjectName("SideBySideWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    zorm::UseDesignFont(this);
    setWindowTitle(zorm::TextOf(shown.caption));
    panels_->setObjectName("PanelsLabel");
    panels_->setText(zorm::TextOf(shown.panels));
    description_->setObjectName("DescriptionLabel");
    description_->setText(zorm::TextOf(shown.description));
    description_->setWordWrap(true);
    auto* picture = new QLabel;
    picture->setObjectName("PictureLabel");
    if (shown.picture) image_ = imageOf(*shown.picture);
    picture->setPixmap(QPixmap::fromImage(image_));
    area_->setWidget(picture);
    area_->setAlignment(Qt::AlignCenter);
    area_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(panels_);
    layout->addWidget(description_);
    layout->addWidget(area_, 1);
    // As large as the picture needs, up to the area the logic allows.
    const QSize wanted = image_.size().boundedTo(QSize(window::kSideBySideWidth, window::kSideBySideHeight));
    const QSize texts = layout->sizeHint() - area_->sizeHint();
    resize(wanted.expandedTo(QSize(360, 120)) + QSize(2 * area_->frameWidth(), 2 * area_->frameWidth()) +
           QSize(12, std::max(texts.height(), 40)));
}
