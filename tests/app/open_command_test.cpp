// File > Open: the dialog, the load's reports in the window, and each outcome.
#include <QAction>
#include <QElapsedTimer>
#include <QTest>

#include "skin/picture_table.h"
#include "window_fixture.h"

namespace {
// Runs File > Open with scripted dialog answers and checks what the window shows during and after
// a load. The whileShown hook reads labels, list and bar while a message box is up, which matters
// because some of these values change once the box closes. Cancelling, a missing file, a refused
// count, a failure part way and a full load are each checked by their boxes, by what the window
// keeps and, in most cases, by the File menu's rule. The last test builds its own form to control
// the clock.
const QString kTooMany = "Skin includes more than 4096 pictures.\nPlease, mail to developer.";

// Open disabled, Save as and Extract All Images enabled after the File menu's rule.
bool onlySaveAndExtractEnabled(WindowFixture& w) {
    // The items are only brought up to date when the rule runs, so it must run before they are
    // read.
    w.form.File1Click();
    return !w.form.findChild<QAction*>("Open1")->isEnabled() && w.form.findChild<QAction*>("SaveGCFas")->isEnabled() &&
           w.form.findChild<QAction*>("ExtractAllBMP")->isEnabled();
}
}  // namespace

class OpenCommandTest : public QObject {
    Q_OBJECT
private slots:
    void cancelRecordsNothing();
    void missingFileIsReportedAndLeavesTheWindowAsBefore();
    void outcomes_data();
    void outcomes();
    void normalSkinFillsTheWindowThenSelectsTheFirstPicture();
    void failurePartWayKeepsTheNamesAndSelectsNothing();
    void longLoadPaintsTheBarByTimeNotByStep();
};

void OpenCommandTest::cancelRecordsNothing() {
    WindowFixture w;
    // An empty optional stands for a dialog that was cancelled.
    w.ui.fileAnswers.push_back(std::nullopt);
    w.form.Open1Click();
    QCOMPARE(int(DialogsOf(w.ui).size()), 1);
    // The count was compared first, and a failed comparison ends the test, so index 0 exists here.
    QCOMPARE(DialogsOf(w.ui)[0].kind, DialogRequest::Open);
    QCOMPARE(DialogsOf(w.ui)[0].filter, QString("*.gcf"));
    QCOMPARE(DialogsOf(w.ui)[0].initialName, QString());
    QVERIFY(BoxesOf(w.ui).empty());
    // An empty path means that no skin is recorded, and so Open stays enabled below.
    QVERIFY(w.form.manager().document().path().empty());
    w.form.File1Click();
    QVERIFY(w.form.findChild<QAction*>("Open1")->isEnabled());
    QVERIFY(!w.form.findChild<QAction*>("SaveGCFas")->isEnabled());
}

void OpenCommandTest::missingFileIsReportedAndLeavesTheWindowAsBefore() {
    WindowFixture w;
    const QString missing = w.path("typed-name.gcf");
    w.openPath(missing);
    // The whole list of boxes is compared, so a second box after the error would fail the test
    // too.
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Message, .text = "Can't open file!", .caption = "Error"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QVERIFY(w.form.manager().document().path().empty());
    // Open is usable again, and the next one loads.
    w.form.File1Click();
    QVERIFY(w.form.findChild<QAction*>("Open1")->isEnabled());
    QVERIFY(!w.form.findChild<QAction*>("SaveGCFas")->isEnabled());
    w.open(SkinOfPictures(2));
    QCOMPARE(w.list()->count(), 2);
    QVERIFY(onlySaveAndExtractEnabled(w));
}

void OpenCommandTest::outcomes_data() {
    // Only the count in the header is set; no picture is added, so a refusal can come only from
    // that number.
    QTest::addColumn<int>("pictures");  // the header's picture count
    QTest::addColumn<int>("objects");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no pictures") << 0 << 3 << "Done. File was opened!"
                                 << "Info";
    // 4097 is the first count above the limit of 4096, and 65535 in the next row is the largest
    // that fits the 16-bit field.
    QTest::newRow("4097 pictures: refused") << 4097 << 1 << kTooMany << "Error";
    QTest::newRow("65535 pictures: refused") << 65535 << 0 << kTooMany << "Error";
}

void OpenCommandTest::outcomes() {
    QFETCH(int, pictures);
    QFETCH(int, objects);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    WindowFixture w;
    testsupport::SkinBuilder builder;
    builder.objects(static_cast<uint16_t>(objects)).pictureCountField(static_cast<uint16_t>(pictures));
    const testsupport::BuiltSkin skin = builder.build();
    QStringList summaryDuringBox;
    // Must be set before the open. A refused skin has its numbers cleared after the box, so they
    // can be seen only while it is up.
    w.ui.whileShown = [&](const testsupport::Shown&) {
        summaryDuringBox = {w.text("Label14"), w.text("Label12"), w.text("Label11")};
    };
    w.open(skin);

    const std::vector<ShownBox> expected = {{.kind = ShownBox::Message, .text = message, .caption = caption}};
    QCOMPARE(BoxesOf(w.ui), expected);
    // Same order as the labels read in the hook: file size, pictures, objects.
    const QStringList summary = {QString::number(skin.bytes.size()), QString::number(pictures),
                                 QString::number(objects)};
    QCOMPARE(summaryDuringBox, summary);
    QCOMPARE(w.list()->count(), 0);
    for (const char* name : {"Label4", "Label5", "Label6"}) QVERIFY2(w.text(name).isEmpty(), name);
    QVERIFY(w.view()->image().isNull());
    if (pictures == 0) {
        QCOMPARE(QStringList({w.text("Label14"), w.text("Label12"), w.text("Label11")}), summary);
        QVERIFY(onlySaveAndExtractEnabled(w));
    } else {
        // Refused before its first picture: the window is as before the Open.
        QVERIFY(w.text("Label14").isEmpty());
        w.form.File1Click();
        QVERIFY(w.form.findChild<QAction*>("Open1")->isEnabled());
    }
}

void OpenCommandTest::normalSkinFillsTheWindowThenSelectsTheFirstPicture() {
    WindowFixture w;
    const testsupport::BuiltSkin skin = SkinOfPictures(3, 2);
    // While "Done. File was opened!" is up, nothing is selected yet and the
    // bar is full.
    int selectedDuringBox = -2;
    int progressDuringBox = -1;
    w.ui.whileShown = [&](const testsupport::Shown&) {
        selectedDuringBox = int(w.list()->selectedItems().size());
        progressDuringBox = w.progress()->value();
    };
    w.open(skin);

    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Message, .text = "Done. File was opened!", .caption = "Info"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QCOMPARE(selectedDuringBox, 0);
    QCOMPARE(progressDuringBox, 3);
    // The bar's range is the number of pictures: it stands at 3 of 3 during the box and goes back
    // to 0 afterwards.
    QCOMPARE(w.progress()->maximum(), 3);
    QCOMPARE(w.progress()->value(), 0);
    QCOMPARE(w.text("Label14"), QString::number(skin.bytes.size()));
    QCOMPARE(w.text("Label12"), QString("3"));
    QCOMPARE(w.text("Label11"), QString("2"));
    QCOMPARE(w.names(), QStringList({"Img-1", "Img-2", "Img-3"}));

    QCOMPARE(w.list()->currentRow(), 0);
    QVERIFY(w.list()->item(0)->isSelected());
    QCOMPARE(w.text("Label4"), QString::fromStdString(skin::FormatPictureId(testsupport::testId(0))));
    QCOMPARE(w.text("Label5"), QString::number(Bmp24(2, 3).size()) + " bytes");
    QCOMPARE(w.text("Label6"), QString("2 x 3"));
    QCOMPARE(w.view()->image().size(), QSize(2, 3));
}

void OpenCommandTest::failurePartWayKeepsTheNamesAndSelectsNothing() {
    WindowFixture w;
    testsupport::SkinBuilder builder;
    builder.addPicture({});
    std::vector<unsigned char> notBmp = Bmp24(4, 4);
    // Only the first byte is changed, so size and dimensions still fit and the signature is the
    // one thing wrong.
    notBmp[0] = 'X';  // no "BM" signature
    builder.addEntry(builder.addRecord({.bmp = notBmp, .width = 4, .height = 4}));
    // A valid third picture, there to show that loading stops at the second.
    builder.addPicture({});
    w.open(builder.build());

    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Failure, .text = "Bitmap image is not valid.", .caption = "ZORM Skin Manager v1.1"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    // The broken picture's name is listed although its bitmap was rejected, while Img-3 was never
    // reached.
    QCOMPARE(w.names(), QStringList({"Img-1", "Img-2"}));
    QVERIFY(w.list()->selectedItems().isEmpty());
    QVERIFY(w.text("Label4").isEmpty());
    QVERIFY(w.view()->image().isNull());
    QCOMPARE(w.progress()->maximum(), 3);
    QCOMPARE(w.progress()->value(), 0);  // the last position reported: picture 0
    // The path stays recorded after a failure part way, unlike after a refusal, so the rule treats
    // the skin as open.
    QVERIFY(onlySaveAndExtractEnabled(w));
}

namespace {
// Counts the paint events of the objects it is installed on, without changing how they are
// handled.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        // Returning false lets the event go on to the widget, so the bar still paints as usual.
        return false;
    }
};
}  // namespace

void OpenCommandTest::longLoadPaintsTheBarByTimeNotByStep() {
    // The clock stands still: no step of a long range is due for painting.
    ScriptedDialogs ui;
    TForm1 form(ui, nullptr, [] { return std::chrono::steady_clock::time_point{}; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Lets the window's first paints happen now, so they are over before the counter is installed.
    QCoreApplication::processEvents();
    testsupport::SkinBuilder builder;
    // Far more steps than the paints allowed below, so painting at every step could not pass.
    for (int i = 0; i < 600; ++i) builder.addPicture({});
    auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    PaintCounter counter;
    bar->installEventFilter(&counter);
    testsupport::TempDir dir;
    const std::string skin = dir.file("long.gcf");
    testsupport::writeFile(skin, builder.build().bytes);
    ui.fileAnswers.push_back(skin);
    form.Open1Click();
    // Left to itself the bar paints whenever it has visibly grown (about 80
    // times for these 600 steps); here it is painted for the range, the full
    // bar and the reset to 0, each perhaps with the update Qt schedules itself.
    QVERIFY2(counter.paints <= 6, qPrintable(QString("%1 paints").arg(counter.paints)));
    // Few paints must not mean lost steps: the range and the list still reach all 600 pictures.
    QCOMPARE(bar->maximum(), 600);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(form.findChild<QListWidget*>(QStringLiteral("ListBox1"))->count(), 600);
}

QTEST_MAIN(OpenCommandTest)
#include "open_command_test.moc"
