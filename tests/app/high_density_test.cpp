// The windows on a screen of scale factor 2 (run with QT_SCALE_FACTOR=2): the
// fixed forms keep their places in device-independent pixels, the menu icons
// and the About logo come from pictures drawn at twice the size, and pictures
// shown at their own size are enlarged pixel by pixel, not blurred.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "about_window.h"
#include "overview_window.h"
#include "picture_grid_model.h"
#include "window_fixture.h"

namespace {
// Pixmaps keep premultiplied pixels; compared in that form, the picture file
// and what is shown match exactly.
QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }
}  // namespace

class HighDensityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formsKeepTheirPlaces();
    void menuIconsAreDrawnAtTwiceTheSize_data();
    void menuIconsAreDrawnAtTwiceTheSize();
    void aboutLogoIsDrawnAtTwiceTheSize();
    void pictureAtItsOwnSizeIsEnlargedPixelByPixel();
    void overviewThumbnailsUseEveryDevicePixel();
};

void HighDensityTest::initTestCase() {
    QWidget probe;
    QCOMPARE(probe.devicePixelRatioF(), 2.0);
}

void HighDensityTest::formsKeepTheirPlaces() {
    WindowFixture w;
    QCOMPARE(w.form.centralWidget()->size(), QSize(763, 440));
    QCOMPARE(w.form.findChild<QGroupBox*>("GroupBox_Image")->geometry(), QRect(210, 0, 549, 345));
    QCOMPARE(w.view()->geometry(), QRect(8, 16, 532, 320));
    TForm2 about(w.form.manager());
    QCOMPARE(about.size(), QSize(515, 223));
    QCOMPARE(about.findChild<QLabel*>("Image1")->geometry(), QRect(8, 8, 200, 206));
    // Drawn with twice as many pixels each way.
    const QPixmap shot = w.form.centralWidget()->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), QSize(1526, 880));
}

void HighDensityTest::menuIconsAreDrawnAtTwiceTheSize_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Open1") << "Open1"
                           << ":/icons/open@2x.png";
    QTest::newRow("SaveGCFas") << "SaveGCFas"
                               << ":/icons/save@2x.png";
    QTest::newRow("ExtractAllBMP") << "ExtractAllBMP"
                                   << ":/icons/extract@2x.png";
    QTest::newRow("N3") << "N3"
                        << ":/icons/exit@2x.png";
    QTest::newRow("N5") << "N5"
                        << ":/icons/about@2x.png";
}

void HighDensityTest::menuIconsAreDrawnAtTwiceTheSize() {
    QFETCH(QString, action);
    QFETCH(QString, picture);
    WindowFixture w;
    const QPixmap shown = w.form.findChild<QAction*>(action)->icon().pixmap(QSize(16, 16), 2.0);
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(argb(shown.toImage()), argb(QImage(picture)));
}

void HighDensityTest::aboutLogoIsDrawnAtTwiceTheSize() {
    WindowFixture w;
    TForm2 about(w.form.manager());
    const QPixmap logo = about.findChild<QLabel*>("Image1")->pixmap();
    QCOMPARE(logo.devicePixelRatio(), 2.0);
    QCOMPARE(logo.size(), QSize(400, 412));
    QCOMPARE(logo.deviceIndependentSize(), QSizeF(200, 206));
    QCOMPARE(argb(logo.toImage()), argb(QImage(":/zorm_logo@2x.jpg")));
}

void HighDensityTest::pictureAtItsOwnSizeIsEnlargedPixelByPixel() {
    WindowFixture w;
    w.open(SkinOfPictures(3));
    w.select(2);  // 4 x 5 pixels, every one its own colour
    w.view()->resize(w.view()->size());
    const QImage shot = w.view()->grab().toImage();
    const std::vector<uint32_t> pixels = w.form.manager().document().entries()[2].picture.toRgb32();
    // Centred at (532 - 4) / 2, (320 - 5) / 2 in device-independent pixels.
    const QPoint origin(2 * 264, 2 * 157);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x)
            QCOMPARE(shot.pixel(origin + QPoint(x, y)) | 0xFF000000u, pixels[size_t(y / 2 * 4 + x / 2)] | 0xFF000000u);
}

void HighDensityTest::overviewThumbnailsUseEveryDevicePixel() {
    WindowFixture w;
    w.open(SkinOfPictures(2));
    w.form.findChild<QAction*>("Overview1")->trigger();
    auto* overview = w.form.findChild<OverviewWindow*>();
    QVERIFY(overview);
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    const QPixmap thumbnail = overview->model().index(1, 0).data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(thumbnail.devicePixelRatio(), 2.0);
    QCOMPARE(thumbnail.size(), QSize(192, 144));
}

QTEST_MAIN(HighDensityTest)
#include "high_density_test.moc"
