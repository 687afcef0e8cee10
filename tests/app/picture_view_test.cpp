// The picture view on its own: what it paints (the picture smoothed to its
// fitted place, or pixel for pixel, on the window's background), that the
// smoothed picture is made once and made again only when the picture or the
// view's size changes, and that the rows it converts into are reused only
// when nobody else holds them.
#include <QPainter>
#include <QTest>

#include "picture_view.h"
#include "window_fixture.h"

namespace {

skin::Bitmap pictureOf(int width, int height, unsigned char seed) {
    return skin::Bitmap::decode(Bmp24(width, height, seed));
}

QImage pixelsOf(const skin::Bitmap& picture) {
    const std::vector<uint32_t> pixels = picture.toRgb32();
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    std::copy(pixels.begin(), pixels.end(), reinterpret_cast<uint32_t*>(image.bits()));
    return image;
}

// The picture smoothed to size in one drawing, as Qt draws it.
QImage smoothed(const skin::Bitmap& picture, QSize size) {
    QImage target(size, QImage::Format_RGB32);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target.rect(), pixelsOf(picture));
    return target;
}

QImage shot(PictureView& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb background(const PictureView& view) { return view.palette().color(view.backgroundRole()).rgb(); }

// Every pixel of shot outside inside is the background.
bool onlyBackgroundOutside(const QImage& image, const QRect& inside, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!inside.contains(x, y) && image.pixel(x, y) != colour) return false;
    return true;
}

}  // namespace

class PictureViewTest : public QObject {
    Q_OBJECT
private slots:
    void largePictureIsSmoothedToItsPlaceOnce();
    void smallPictureIsDrawnPixelForPixelOnTheBackground();
    void clearedViewShowsOnlyTheBackground();
    void rowsAreReusedOnlyWhenNobodyHoldsThem();
};

void PictureViewTest::largePictureIsSmoothedToItsPlaceOnce() {
    PictureView view;
    view.resize(532, 320);
    const skin::Bitmap first = pictureOf(800, 480, 3);
    view.setPicture(first);

    // 800 x 480 fits as 532 x 319 at the top left; the last line is background.
    QImage image = shot(view);
    QCOMPARE(image.copy(0, 0, 532, 319), smoothed(first, QSize(532, 319)));
    QVERIFY(onlyBackgroundOutside(image, QRect(0, 0, 532, 319), background(view)));
    const qint64 made = view.shownImage().cacheKey();
    QCOMPARE(shot(view), image);
    QCOMPARE(view.shownImage().cacheKey(), made);

    // Another picture of the same size is smoothed afresh, not the kept one shown.
    const skin::Bitmap second = pictureOf(800, 480, 9);
    view.setPicture(second);
    QCOMPARE(shot(view).copy(0, 0, 532, 319), smoothed(second, QSize(532, 319)));

    // So is the same picture in a view of another size.
    view.resize(266, 200);
    image = shot(view);
    QCOMPARE(image.copy(0, 20, 266, 159), smoothed(second, QSize(266, 159)));
    QVERIFY(onlyBackgroundOutside(image, QRect(0, 20, 266, 159), background(view)));
}

void PictureViewTest::smallPictureIsDrawnPixelForPixelOnTheBackground() {
    PictureView view;
    view.resize(532, 320);
    const skin::Bitmap picture = pictureOf(4, 5, 7);
    view.setPicture(picture);
    const QImage image = shot(view);
    // Centred at (532 - 4) / 2, (320 - 5) / 2.
    QCOMPARE(image.copy(264, 157, 4, 5), pixelsOf(picture));
    QVERIFY(onlyBackgroundOutside(image, QRect(264, 157, 4, 5), background(view)));
    QCOMPARE(view.shownImage().cacheKey(), view.image().cacheKey());  // nothing made for it
}

void PictureViewTest::clearedViewShowsOnlyTheBackground() {
    // The view paints all of itself: what it showed before must not stay.
    PictureView view;
    view.resize(100, 80);
    view.setPicture(pictureOf(300, 200, 5));
    QVERIFY(!onlyBackgroundOutside(shot(view), QRect(), background(view)));
    view.clear();
    QVERIFY(view.image().isNull());
    QVERIFY(onlyBackgroundOutside(shot(view), QRect(), background(view)));
    view.setPicture(skin::Bitmap());
    QVERIFY(onlyBackgroundOutside(shot(view), QRect(), background(view)));
}

void PictureViewTest::rowsAreReusedOnlyWhenNobodyHoldsThem() {
    PictureView view;
    view.resize(532, 320);
    const skin::Bitmap a = pictureOf(40, 30, 1), b = pictureOf(40, 30, 2), c = pictureOf(40, 30, 3);
    view.setPicture(a);
    const uchar* rows = view.image().constBits();
    view.setPicture(b);
    QCOMPARE(view.image().constBits(), rows);
    QCOMPARE(view.image(), pixelsOf(b));

    // A copy of the shown image keeps its pixels when the next picture comes.
    const QImage held = view.image();
    view.setPicture(c);
    QCOMPARE(held, pixelsOf(b));
    QCOMPARE(view.image(), pixelsOf(c));
    QVERIFY(view.image().constBits() != held.constBits());

    // A picture of another size gets rows of its own size.
    view.setPicture(pictureOf(41, 30, 4));
    QCOMPARE(view.image().size(), QSize(41, 30));
    QCOMPARE(view.image(), pixelsOf(pictureOf(41, 30, 4)));
}

QTEST_MAIN(PictureViewTest)
#include "picture_view_test.moc"
