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

    // Takes a copy of the picture and converts it for display once, here.
    void setPicture(const skin::Bitmap& picture);
    void clear();
    const skin::Bitmap& picture() const { return picture_; }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    skin::Bitmap picture_;
    QImage image_;  // wraps the converted pixels without copying them
};
