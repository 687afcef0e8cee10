#pragma once
// The main window's picture view (Image1): holds its own copy of a picture and
// paints it centred, scaled down to fit when it is larger than the view.

#include <QImage>
#include <QWidget>

#include "skin/bitmap.h"

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // Takes a copy of the picture and converts it for display once, here,
    // into the image the view keeps (its rows are reused when the size has
    // not changed).
    void setPicture(const skin::Bitmap& picture);
    void clear();
    const skin::Bitmap& picture() const { return picture_; }
    const QImage& image() const { return image_; }
    // What the last paint drew: the picture at its own size, or the picture
    // scaled once for the view's size and screen and kept for later paints.
    const QImage& shownImage() const { return scaled_.isNull() ? image_ : scaled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    skin::Bitmap picture_;
    QImage image_;   // the picture's pixels, 0xFFRRGGBB
    QImage scaled_;  // image_ scaled to the view, in device pixels; null when not needed yet
};
