// Help > About: the About window's content, and the main window disabled while
// it is shown and enabled again however it is closed.
#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include "about_window.h"
#include "window_fixture.h"

namespace {
// Members are built in the order written, so w's form exists when about takes its manager, and
// about is destroyed before w.
struct AboutFixture {
    WindowFixture w;
    TForm2 about{w.form.manager()};
    AboutFixture() { w.form.setAboutWindow(&about); }
};

// True when a JPEG stream holds a progressive (SOF2) frame header.
bool isProgressiveJpeg(const QByteArray& bytes) {
    // Starts after the two-byte start marker and hops from segment to segment. The bound keeps
    // both length bytes readable, so a stream cut short ends the loop and gives false.
    for (qsizetype i = 2; i + 3 < bytes.size();) {
        if (uchar(bytes[i]) != 0xFF) return false;
        const uchar marker = uchar(bytes[i + 1]);
        if (marker == 0xC2) return true;
        // A sequential frame header settles the answer, and after a start of scan the data no
        // longer comes in segments with lengths, so the walk has to stop here.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xDA) return false;
        // The big-endian length counts its own two bytes but not the two of the marker: length
        // bytes 00 10 give 16, and i moves on by 18.
        i += 2 + ((uchar(bytes[i + 2]) << 8) | uchar(bytes[i + 3]));
    }
    return false;
}
}  // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTitleTextAndLogo();
    void closing_data();
    void closing();
    void secondF1WhileShownDoesNothing();
};

void AboutWindowTest::showsTitleTextAndLogo() {
    AboutFixture f;
    QCOMPARE(f.about.windowTitle(), QString::fromUtf8("О программе"));
    QCOMPARE(f.about.size(), QSize(515, 223));
    QVERIFY(!(f.about.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!f.about.isVisible());
    auto* title = f.about.findChild<QLabel*>("Label1");
    QCOMPARE(title->text(), QString("ZORM Skin Manager v1.1"));
    QCOMPARE(title->font().pixelSize(), 24);
    QVERIFY(title->font().bold());
    const QString description = f.about.findChild<QLabel*>("Label2")->text();
    // Sections 0 and 1 are the first two lines joined by their line break, so the trailing \n in
    // the expected text means that the second line is empty.
    QCOMPARE(description.section('\n', 0, 1), QString("Special English Version 1.1 at 13.10.2012\n"));
    QVERIFY(!f.about.findChild<QLabel*>("Label3")->text().isEmpty());
    QVERIFY(!f.about.findChild<QLabel*>("Label4")->text().isEmpty());
    QCOMPARE(f.about.findChild<QPushButton*>("Button1")->text(), QString("Ok"));

    auto* logo = f.about.findChild<QLabel*>("Image1");
    QCOMPARE(logo->geometry(), QRect(8, 8, 200, 206));
    QCOMPARE(logo->pixmap().size(), QSize(200, 206));
    // The stored bytes are read because the decoded pixmap no longer tells how the JPEG was coded.
    QFile stored(":/zorm_logo.jpg");
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(isProgressiveJpeg(stored.readAll()));
}

void AboutWindowTest::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Ok button") << "ok";
    QTest::newRow("Esc key") << "esc";
    QTest::newRow("window manager close") << "close";
}

void AboutWindowTest::closing() {
    QFETCH(QString, how);
    AboutFixture f;
    const QString text = f.about.findChild<QLabel*>("Label2")->text();
    for (int round = 0; round < 2; ++round) {  // it can be shown again, text unchanged
        f.w.form.N5Click();
        QVERIFY(!f.w.form.isEnabled());
        QVERIFY(f.about.isVisible());
        QVERIFY(f.about.isEnabled());
        // The main window is disabled although About is not modal, so enabling it again depends on
        // each way of closing.
        QVERIFY(!f.about.isModal());
        if (how == "ok") QTest::mouseClick(f.about.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        if (how == "esc") QTest::keyClick(&f.about, Qt::Key_Escape);
        if (how == "close") f.about.close();
        QVERIFY(f.w.form.isEnabled());
        QVERIFY(!f.about.isVisible());
        QCOMPARE(f.about.findChild<QLabel*>("Label2")->text(), text);
    }
}

void AboutWindowTest::secondF1WhileShownDoesNothing() {
    AboutFixture f;
    f.w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.w.form));
    // Counts activations of the F1 shortcut itself, since About being visible would not show
    // whether a second F1 got through.
    int shown = 0;
    // F1 is the window's shortcut of Help > About.
    for (QShortcut* key : f.w.form.findChildren<QShortcut*>())
        if (key->key() == QKeySequence(Qt::Key_F1)) connect(key, &QShortcut::activated, [&] { ++shown; });
    QTest::keyClick(&f.w.form, Qt::Key_F1);
    QCOMPARE(shown, 1);
    QVERIFY(f.about.isVisible());
    QVERIFY(!f.w.form.isEnabled());
    // F1 goes once to the disabled main window and once to About, and neither may raise the count
    // above 1.
    QTest::keyClick(&f.w.form, Qt::Key_F1);
    QTest::keyClick(&f.about, Qt::Key_F1);
    QCOMPARE(shown, 1);
    QVERIFY(!f.w.form.isEnabled());
    QTest::keyClick(&f.about, Qt::Key_Escape);
    QVERIFY(f.w.form.isEnabled());
}

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
