// Where the picture view draws a picture of a given size.
#include <QTest>

#include "window/picture_fit.h"

// Feeds each row's picture and view sizes to window::FitPicture and compares all four returned
// numbers with the expected rectangle. No widget is created, so the test can run without an
// application object.
class PictureFitTest : public QObject {
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
};

void PictureFitTest::fit_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRect>("shown");

    const QSize view(532, 320);
    QTest::newRow("fits: own size, centred") << QSize(100, 50) << view << QRect(216, 135, 100, 50);
    QTest::newRow("fits exactly") << QSize(532, 320) << view << QRect(0, 0, 532, 320);
    QTest::newRow("odd margins round down") << QSize(531, 319) << view << QRect(0, 0, 531, 319);
    QTest::newRow("never scaled up") << QSize(1, 1) << view << QRect(265, 159, 1, 1);
    // Filling the width gives 480 * 532 / 800 = 319.2, cut to 319; the one spare line halves to a
    // top margin of 0.
    QTest::newRow("800x480: width first, height truncated") << QSize(800, 480) << view << QRect(0, 0, 532, 319);
    QTest::newRow("wide: height truncated") << QSize(1000, 400) << view << QRect(0, 54, 532, 212);
    // 100 * 532 / 533 = 99.8 is cut to 99, and (320 - 99) / 2 gives top 110.
    QTest::newRow("just too wide") << QSize(533, 100) << view << QRect(0, 110, 532, 99);
    // Filling the width would need 330 * 532 / 540 = 325 lines, more than 320. Fitting by height
    // gives 540 * 320 / 330 = 523 columns and a left margin of (532 - 523) / 2 = 4.
    QTest::newRow("wide but height overflows: refit by height") << QSize(540, 330) << view << QRect(4, 0, 523, 320);
    QTest::newRow("square: height first") << QSize(600, 600) << view << QRect(106, 0, 320, 320);
    QTest::newRow("tall: width truncated") << QSize(100, 400) << view << QRect(226, 0, 80, 320);
    QTest::newRow("tall view, square picture: refit by width")
        << QSize(300, 300) << QSize(100, 200) << QRect(0, 50, 100, 100);
    // By height the width would be 300 * 200 / 400 = 150, over 100; by width the height is 400 *
    // 100 / 300 = 133, at top (200 - 133) / 2 = 33.
    QTest::newRow("tall view, tall picture: width overflows")
        << QSize(300, 400) << QSize(100, 200) << QRect(0, 33, 100, 133);
    QTest::newRow("too tall only") << QSize(50, 321) << view << QRect(241, 0, 49, 320);
    QTest::newRow("empty picture") << QSize(0, 0) << view << QRect(266, 160, 0, 0);
    // The product of the two sides, 3,000,000,000, does not fit a signed 32-bit int.
    QTest::newRow("huge picture, no overflow") << QSize(60000, 50000) << view << QRect(74, 0, 384, 320);
}

void PictureFitTest::fit() {
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    QFETCH(QRect, shown);
    const window::PictureRect r = window::FitPicture(picture.width(), picture.height(), view.width(), view.height());
    QCOMPARE(QRect(r.left, r.top, r.width, r.height), shown);
}

QTEST_APPLESS_MAIN(PictureFitTest)
#include "picture_fit_test.moc"
