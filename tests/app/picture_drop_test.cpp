// Files dropped on the main window: a picture on the picture panel replaces
// the selected picture after a question, a skin anywhere opens it while no
// skin is open; anything else is refused.
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "skin/rgba_picture.h"
#include "window_fixture.h"

namespace {
const QString kTitle = "ZORM Skin Manager v1.1";
// Written as escapes, so the text does not depend on the encoding the source is compiled with.
// Label5 ends in this word after a replacement and in " bytes" before one, which lets the tests
// tell the two states apart.
const QString kByteWord = QString::fromUtf8(" \u0431\u0430\u0439\u0442");  // " байт"

// Delivers a drag over place and a drop there, as Qt delivers them to the
// window (the only widget that takes drops); true when the drop was taken.
bool dropOn(TForm1& form, const QString& place, const QList<QUrl>& urls) {
    // The events keep only a pointer to this object. That is enough because sendEvent returns
    // after the event has been handled, while data is still in scope.
    QMimeData data;
    data.setUrls(urls);
    QPoint at(380, 200);  // the picture view
    if (place == "list") at = QPoint(100, 200);
    else if (place == "information") at = QPoint(300, 400);
    // The points are given within the central widget, but the events go to the form, so they are
    // mapped to its coordinates. Otherwise anything above the central widget, such as the menu
    // bar, would shift the place that is hit.
    const QPointF position(form.centralWidget()->mapTo(&form, at));
    QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&form, &enter);
    // A refused enter ends the drag, as no drop would follow it in a real one. False therefore
    // means that the drop was refused at any of the three stages.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(position.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&form, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&form, &drop);
    return drop.isAccepted();
}

// Wraps a single local path as the file URL a file manager would deliver. Tests that need several
// URLs or one that is not a file call the other overload.
bool dropOn(TForm1& form, const QString& place, const QString& path) {
    return dropOn(form, place, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// A 7 x 5 PNG: red at (0, 0), blue elsewhere; the transparent one's red is
// half transparent.
QString writePng(const QString& path, QImage::Format format) {
    QImage image(QSize(7, 5), format);
    if (format == QImage::Format_Indexed8) {
        // In an indexed image, fill and setPixel take palette indexes and not colours: 1 fills
        // with blue and 0 sets the red pixel. The colour table has to exist before the indexes are
        // used.
        image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
        image.fill(1);
        image.setPixel(0, 0, 0);
    } else {
        image.fill(QColor(0, 0, 255));
        // Only the ARGB32 image can hold the alpha of 0x80, about half. Other formats get opaque
        // red, so their PNG has no transparency to keep.
        image.setPixel(0, 0, format == QImage::Format_ARGB32 ? qRgba(255, 0, 0, 0x80) : qRgb(255, 0, 0));
    }
    // The format is named explicitly, so the file is a PNG whatever the case of its extension.
    image.save(path, "PNG");
    return path;
}
}  // namespace

// Each _data slot supplies the rows for the test of the same name. Each row runs with a new
// WindowFixture, so answers queued and boxes recorded in one row cannot reach the next.
class PictureDropTest : public QObject {
    Q_OBJECT
private slots:
    void pictureOnThePanel_data();
    void pictureOnThePanel();
    void pictureThatDoesNotDecodeLeavesTheEntry_data();
    void pictureThatDoesNotDecodeLeavesTheEntry();
    void refusedDrops_data();
    void refusedDrops();
    void skinOnTheWindow_data();
    void skinOnTheWindow();
};

// For BMP rows bits is 0 and not looked at: a BMP is checked by its stored length instead.
void PictureDropTest::pictureOnThePanel_data() {
    QTest::addColumn<QString>("kind");  // bmp, png, indexed png, transparent png
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("bits");  // what a PNG is stored as
    QTest::newRow("BMP on the view, Yes") << "bmp"
                                          << "view" << true << 0;
    QTest::newRow("BMP on the information frame, Yes") << "bmp"
                                                       << "information" << true << 0;
    QTest::newRow("PNG on the view, Yes") << "png"
                                          << "view" << true << 24;
    // The palette is not kept: the PNG decoder gives colours, stored in 24 bits.
    QTest::newRow("PNG with a palette, Yes") << "indexed png"
                                             << "view" << true << 24;
    // Transparency is kept, in the fourth byte of a 32-bit picture.
    QTest::newRow("PNG with transparency, Yes") << "transparent png"
                                                << "view" << true << 32;
    // The drop itself is still accepted; the No comes later, in answer to the question, and must
    // leave everything as it was.
    QTest::newRow("BMP on the view, No") << "bmp"
                                         << "view" << false << 0;
}

void PictureDropTest::pictureOnThePanel() {
    QFETCH(QString, kind);
    QFETCH(QString, place);
    QFETCH(bool, answer);
    QFETCH(int, bits);
    WindowFixture w;
    w.open(SkinOfPictures(3));
    w.select(1);
    // A copy, not a reference: the replacement changes the entry inside the document, and the old
    // length is needed afterwards.
    const skin::PictureEntry before = w.form.manager().document().entries()[1];
    QString file;
    // Some names carry the extension in capitals, here .BMP and below .PNG, so the file type must
    // be recognised whatever the case.
    if (kind == "bmp") file = w.writeFile("new.BMP", Bmp24(7, 5, 3));
    else if (kind == "png") file = writePng(w.path("new.png"), QImage::Format_RGB32);
    else if (kind == "indexed png") file = writePng(w.path("new.png"), QImage::Format_Indexed8);
    else file = writePng(w.path("new.PNG"), QImage::Format_ARGB32);
    // Drops the boxes shown by opening the skin, so the counts below start from zero. Recorded
    // dialogs are not dropped, which is why one is still expected later.
    w.ui.forgetBoxes();
    w.ui.yesNoAnswers.push_back(answer);

    QVERIFY(dropOn(w.form, place, file));
    // The question comes once the drop is over.
    QVERIFY(BoxesOf(w.ui).empty());
    // Runs the event loop until the question appears. The check before it needs the opposite, so
    // no events may be processed between the drop and that check.
    QTRY_COMPARE(int(BoxesOf(w.ui).size()), 1);
    const std::vector<ShownBox> expected = {
        {ShownBox::Question, "Replace Img-2 with " + file + "?", kTitle, window::QuestionIcon::Question}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QVERIFY(DialogsOf(w.ui).size() == 1);  // only Open's: a drop needs no dialog

    const skin::PictureEntry& after = w.form.manager().document().entries()[1];
    if (!answer) {
        QCOMPARE(after.recordLength, before.recordLength);
        QVERIFY(!after.replaced);
        // The record length includes 4 bytes besides the picture data, which the label leaves out.
        // The same 4 return in the expected lengths below.
        QCOMPARE(w.text("Label5"), QString::number(before.recordLength - 4) + " bytes");
        QCOMPARE(w.form.manager().unsavedReplacements(), 0);
        return;
    }
    // As Upload does: the entry, the view and the labels.
    QVERIFY(after.replaced);
    QCOMPARE(after.width, uint16_t(7));
    QCOMPARE(after.height, uint16_t(5));
    QCOMPARE(w.text("Label6"), QString("7 x 5"));
    QCOMPARE(w.text("Label5"), QString::number(after.recordLength - 4) + kByteWord);
    QCOMPARE(w.view()->image().size(), QSize(7, 5));
    QCOMPARE(w.form.manager().unsavedReplacements(), 1);
    if (kind == "bmp") {
        // A BMP goes in at the size of its file, plus the 4 bytes of the record.
        QCOMPARE(after.recordLength, uint32_t(ReadAll(file).size() + 4));
    } else {
        // Stored as an uncompressed BMP with the PNG's pixels: 54 header
        // bytes and rows padded to 4 bytes.
        QCOMPARE(after.picture.bitsPerPixel(), bits);
        // Rounds up to a multiple of 4. In 24 bits a row is 7 * 3 = 21 bytes, padded to 24; in 32
        // bits it is 28 and needs no padding. The records are then 4 + 54 + 120 = 178 and 4 + 54 +
        // 140 = 198 bytes long.
        const uint32_t rowBytes = (7 * uint32_t(bits) / 8 + 3) / 4 * 4;
        QCOMPARE(after.recordLength, 4 + 54 + 5 * rowBytes);
        const skin::RgbaPicture pixels = skin::ToRgba(after.picture);
        QCOMPARE(pixels.hasAlpha, bits == 32);
        // The alpha is in the top byte and must come back as exactly 0x80, with red still at full
        // strength and not multiplied by the alpha.
        QCOMPARE(pixels.pixels[0], bits == 32 ? 0x80FF0000u : 0xFFFF0000u);
        QCOMPARE(pixels.pixels[1], 0xFF0000FFu);
    }
    QVERIFY(FailuresOf(w.ui).empty());
}

void PictureDropTest::pictureThatDoesNotDecodeLeavesTheEntry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("failure");  // the start of the failure box's text
    // The expected text stops at the bracket because a reason follows it; the test compares only
    // the beginning.
    QTest::newRow("PNG") << "broken.png"
                         << "PNG image is not valid (";
    QTest::newRow("BMP") << "broken.bmp"
                         << "Bitmap image is not valid.";
}

void PictureDropTest::pictureThatDoesNotDecodeLeavesTheEntry() {
    QFETCH(QString, name);
    QFETCH(QString, failure);
    WindowFixture w;
    w.open(SkinOfPictures(3));
    w.select(2);
    const skin::PictureEntry before = w.form.manager().document().entries()[2];
    // Both rows write the same bytes under different names, so the extension alone decides which
    // failure message is expected.
    const QString file = w.writeFile(name, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    w.ui.forgetBoxes();
    w.ui.yesNoAnswers.push_back(true);
    QVERIFY(dropOn(w.form, "view", file));
    // The question comes first and the failure second: the file is found to be broken only after
    // the Yes, not during the drop.
    QTRY_COMPARE(int(BoxesOf(w.ui).size()), 2);
    QCOMPARE(BoxesOf(w.ui)[0].kind, ShownBox::Question);
    QCOMPARE(BoxesOf(w.ui)[1].kind, ShownBox::Failure);
    QVERIFY2(BoxesOf(w.ui)[1].text.startsWith(failure), qPrintable(BoxesOf(w.ui)[1].text));
    const skin::PictureEntry& after = w.form.manager().document().entries()[2];
    QVERIFY(!after.replaced);
    QCOMPARE(after.recordLength, before.recordLength);
    // Comparing the pixels as well shows that the failed attempt did not leave a half replaced
    // picture behind an unchanged length.
    QCOMPARE(after.picture.toRgb32(), before.picture.toRgb32());
    QCOMPARE(w.text("Label5"), QString::number(before.recordLength - 4) + " bytes");
    QCOMPARE(w.form.manager().unsavedReplacements(), 0);
}

void PictureDropTest::refusedDrops_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("skinOpen");
    QTest::newRow("picture on the list") << "bmp"
                                         << "list" << true;
    QTest::newRow("picture while no skin is open") << "bmp"
                                                   << "view" << false;
    QTest::newRow("text file on the view") << "txt"
                                           << "view" << true;
    // The same file twice. Each would be accepted alone, so it is the number of URLs that causes
    // the refusal.
    QTest::newRow("two pictures at once") << "two"
                                          << "view" << true;
    // The address ends in .bmp, so the extension is not enough: the URL must also name a local
    // file.
    QTest::newRow("a web address") << "web"
                                   << "view" << true;
    // The list is a place where a skin is accepted while none is open, as skinOnTheWindow shows,
    // so here the open skin is the only reason to refuse.
    QTest::newRow("skin while a skin is open") << "gcf"
                                               << "list" << true;
}

void PictureDropTest::refusedDrops() {
    QFETCH(QString, what);
    QFETCH(QString, place);
    QFETCH(bool, skinOpen);
    WindowFixture w;
    if (skinOpen) w.open(SkinOfPictures(2));
    const QString bmp = w.writeFile("new.bmp", Bmp24(7, 5));
    QList<QUrl> urls;
    if (what == "bmp") urls = {QUrl::fromLocalFile(bmp)};
    else if (what == "txt") urls = {QUrl::fromLocalFile(w.writeFile("notes.txt", {'h', 'i'}))};
    else if (what == "two") urls = {QUrl::fromLocalFile(bmp), QUrl::fromLocalFile(bmp)};
    else if (what == "web") urls = {QUrl("https://example.org/new.bmp")};
    else urls = {QUrl::fromLocalFile(w.writeFile("other.gcf", SkinOfPictures(1).bytes))};
    w.ui.forgetBoxes();
    QVERIFY(!dropOn(w.form, place, urls));
    // A question would appear only after the drop, through the event loop. Without this call the
    // empty list of boxes would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(BoxesOf(w.ui).empty());
    QCOMPARE(w.form.manager().unsavedReplacements(), 0);
    // The path must still be that of the fixture's skin, which shows that other.gcf was not loaded
    // in its place.
    if (skinOpen) QCOMPARE(QString::fromStdString(w.form.manager().document().path()), w.path("night.gcf"));
}

void PictureDropTest::skinOnTheWindow_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::newRow("sound skin on the list") << "sound"
                                            << "list"
                                            << "Done. File was opened!"
                                            << "Info";
    QTest::newRow("sound skin on the view") << "sound"
                                            << "view"
                                            << "Done. File was opened!"
                                            << "Info";
    // The drop is accepted by the name alone, so the folder gets as far as loading and fails there
    // with a message.
    QTest::newRow("folder named as a skin") << "folder"
                                            << "view"
                                            << "Can't open file!"
                                            << "Error";
}

void PictureDropTest::skinOnTheWindow() {
    QFETCH(QString, kind);
    QFETCH(QString, place);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    WindowFixture w;
    // No w.open comes before this, since a skin is taken only while none is open. The extension in
    // capitals must be recognised too.
    QString skin = w.path("night.GCF");
    if (kind == "folder") QVERIFY(QDir().mkpath(skin));
    else w.writeFile("night.GCF", SkinOfPictures(3).bytes);
    QVERIFY(dropOn(w.form, place, skin));
    QTRY_COMPARE(int(BoxesOf(w.ui).size()), 1);
    // The only box is the result message: unlike a picture, a skin is opened without a question.
    const std::vector<ShownBox> expected = {{ShownBox::Message, message, caption}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QVERIFY(DialogsOf(w.ui).empty());
    // Recorded as the Open command records it: Open is off for the rest of
    // the run once the skin loaded; a drop that loaded nothing records nothing.
    const bool loaded = kind == "sound";
    // After the failed load the path must stay empty, or the window would count as having a skin
    // and Open would be off.
    QCOMPARE(QString::fromStdString(w.form.manager().document().path()), loaded ? skin : QString());
    w.form.File1Click();
    QCOMPARE(w.form.findChild<QAction*>("Open1")->isEnabled(), !loaded);
    if (kind == "sound") {
        QCOMPARE(w.names(), QStringList({"Img-1", "Img-2", "Img-3"}));
        // Loading selects the first picture without a click, and its size of 2 x 3 is already in
        // the label.
        QCOMPARE(w.form.manager().selectedPicture(), 0);
        QCOMPARE(w.text("Label6"), QString("2 x 3"));
    }
}

QTEST_MAIN(PictureDropTest)
#include "picture_drop_test.moc"
