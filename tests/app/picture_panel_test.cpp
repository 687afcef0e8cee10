// The picture panel: what a selection shows, downloading and replacing the
// selected picture, and entries whose picture never decoded.
#include <QFile>
#include <QTest>

#include "skin/bitmap.h"
#include "skin/picture_table.h"
#include "window_fixture.h"

namespace {
// An upload writes Label5 with this unit, while selecting a row writes " bytes". The tests use the
// difference to tell which of the two filled the label last.
const QString kByteWord = QString::fromUtf8(" \u0431\u0430\u0439\u0442");  // " байт"

// A skin whose second picture is not a BMP: the load stops there.
testsupport::BuiltSkin SkinFailingAtPicture2() {
    testsupport::SkinBuilder builder;
    builder.addPicture({});
    std::vector<unsigned char> notBmp = Bmp24(4, 4);
    // A BMP starts with the letters BM, so changing the second one spoils the signature. The
    // record still carries 4 x 4 in its own fields, which the labels can show without a decoded
    // picture.
    notBmp[1] = 'X';
    builder.addEntry(builder.addRecord({.bmp = notBmp, .width = 4, .height = 4}));
    return builder.build();
}
}  // namespace

// Each test opens a built skin in a WindowFixture, queues the dialog answers in w.ui.fileAnswers,
// and then calls the button's click handler directly. The answer must be queued first, because the
// handler asks for it during the call. Results are read from the labels, the picture view, the
// recorded boxes and dialogs, and the document held by the form's manager.
class PicturePanelTest : public QObject {
    Q_OBJECT
private slots:
    void selectionShowsTheEntry_data();
    void selectionShowsTheEntry();
    void selectionReportWithoutSelectionChangesNothing();
    void selectedRowIsKept_data();
    void selectedRowIsKept();
    void downloadName_data();
    void downloadName();
    void downloadCancelledWritesNothing();
    void uploadReplacesTheEntryInMemory();
    void uploadFailure_data();
    void uploadFailure();
    void entryThatNeverDecodedShowsAnEmptyPicture();
    void downloadWithNamesButNoSelectionFailsBeforeAnyDialog();
};

void PicturePanelTest::selectionShowsTheEntry_data() {
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("lengthField");  // the record's length field; -1: 4 + the BMP's length
    QTest::addColumn<int>("width");        // the record's width and height fields
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("idText");
    QTest::addColumn<QString>("lengthText");
    QTest::addColumn<QString>("sizeText");
    // The length is given because the array starts with a zero byte, at which a plain C string
    // would end. Five bytes give the ten digits 00010F10FF and the other eleven give 22 zeros, 32
    // digits in all.
    const QByteArray mixed("\x00\x01\x0F\x10\xFF\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
    // The BMP is 2 x 2 pixels, 70 bytes; the record's own fields are shown as stored.
    QTest::newRow("leading zeros and FF") << mixed << -1 << 800 << 480 << "00010F10FF" + QString(22, '0') << "70 bytes"
                                          << "800 x 480";
    QTest::newRow("letters upper case") << QByteArray(16, '\xAB') << -1 << 2 << 2 << QString("AB").repeated(16)
                                        << "70 bytes"
                                        << "2 x 2";
    // The length field counts the four bytes of width and height too, so 4 leaves 4 - 4 = 0 bytes
    // of BMP. 65535 is the largest width a 16-bit field can hold.
    QTest::newRow("length field 4, no BMP")
        << QByteArray(16, '\x0A') << 4 << 65535 << 1 << QString("0A").repeated(16) << "0 bytes"
        << "65535 x 1";
}

void PicturePanelTest::selectionShowsTheEntry() {
    QFETCH(QByteArray, id);
    QFETCH(int, lengthField);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, idText);
    QFETCH(QString, lengthText);
    QFETCH(QString, sizeText);
    WindowFixture w;
    testsupport::SkinBuilder builder;
    builder.addPicture({});  // Img-1, selected by Open
    skin::PictureId identifier{};
    // std::copy does not check the target's size, so a row's id must not be longer than a
    // PictureId.
    std::copy(id.begin(), id.end(), identifier.begin());
    // Only the rows with -1 carry a real BMP; a given length field goes with an empty one. The
    // sizes are cast to 16 bits, so a row must stay within 0 to 65535.
    testsupport::RecordSpec record{lengthField < 0 ? Bmp24(2, 2) : std::vector<unsigned char>{}, uint16_t(width),
                                   uint16_t(height)};
    if (lengthField >= 0) record.lengthField = uint32_t(lengthField);
    builder.addEntry(builder.addRecord(record), identifier);
    w.open(builder.build());
    // Row 0 is already selected after Open, so the entry under test is placed in row 1 and
    // selecting it is a real change.
    w.select(1);
    QCOMPARE(w.text("Label4"), idText);
    QCOMPARE(w.text("Label5"), lengthText);
    QCOMPARE(w.text("Label6"), sizeText);
}

void PicturePanelTest::selectionReportWithoutSelectionChangesNothing() {
    WindowFixture w;
    w.open(SkinOfPictures(2));
    w.list()->clearSelection();  // the list's type-ahead can leave no item selected
    w.form.ListBox1Click();
    // Row r of SkinOfPictures measures r + 2 by r + 3, so this is still the text of row 0, which
    // Open selected.
    QCOMPARE(w.text("Label6"), QString("2 x 3"));
    QVERIFY(FailuresOf(w.ui).empty());
}

void PicturePanelTest::selectedRowIsKept_data() {
    QTest::addColumn<int>("chosen");   // the row chosen before, -1: the first row as Open selects it
    QTest::addColumn<QString>("how");  // how the selection is to be taken away
    QTest::newRow("Ctrl+click on the row Open selected") << -1 << "ctrl-click";
    QTest::newRow("Ctrl+Space on the row Open selected") << -1 << "ctrl-space";
    QTest::newRow("Ctrl+click on a row chosen by a click") << 2 << "ctrl-click";
    QTest::newRow("Ctrl+Space on a row chosen by a click") << 2 << "ctrl-space";
    QTest::newRow("click below the last row") << 2 << "click-below";
    QTest::newRow("clearSelection()") << -1 << "clear";
}

// Tries to take the selection away in the way the row names, then checks that the list, the
// manager and the label still agree on the old row, and that both buttons work on it.
void PicturePanelTest::selectedRowIsKept() {
    QFETCH(int, chosen);
    QFETCH(QString, how);
    WindowFixture w;
    w.open(SkinOfPictures(4));
    w.form.show();
    // Simulated keys go to the list through its keyboard focus, which needs an active window, so
    // the test waits for that before sending anything.
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QListWidget* list = w.list();
    const int row = chosen < 0 ? 0 : chosen;
    // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to the
    // list itself.
    if (chosen >= 0)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    // Fixes the starting point: without it, a row that was never selected could be mistaken for
    // one that was lost.
    QCOMPARE(w.form.manager().selectedPicture(), row);

    if (how == "ctrl-click") {
        // In a Qt list, Ctrl+click on a selected row can switch it off; the same goes for
        // Ctrl+Space further down.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(row)).center());
    } else if (how == "click-below") {
        // Five pixels above the viewport's lower edge lies empty space only while the four rows do
        // not fill the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    } else if (how == "clear") {
        list->clearSelection();
    } else {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    }

    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().front()->text(), QString("Img-%1").arg(row + 1));
    QCOMPARE(w.form.manager().selectedPicture(), row);
    // For row 2 this expects "4 x 5", the size of Img-3.
    QCOMPARE(w.text("Label6"), QString("%1 x %2").arg(row + 2).arg(row + 3));
    // Download and Upload act on that row.
    w.ui.fileAnswers.push_back(std::nullopt);
    // The queued answer cancels the dialog. That is enough here, since the request is recorded
    // with its suggested name before the answer is taken, and no file is left behind.
    w.form.Button1Click();
    QCOMPARE(DialogsOf(w.ui).back().initialName, QString("Img-%1.bmp").arg(row + 1));
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(9, 5))));
    w.form.Button2Click();
    QCOMPARE(w.text("Label6"), QString("9 x 5"));
    // The label alone could be right while another entry was changed, so the entry of the kept row
    // is checked as well.
    QCOMPARE(w.form.manager().document().entries()[size_t(row)].width, uint16_t(9));
    QVERIFY(FailuresOf(w.ui).empty());
}

// The name gets ".bmp" added unless it already ends so in any letter case. Another extension is
// kept as part of the name: "pic.png" becomes "pic.png.bmp".
void PicturePanelTest::downloadName_data() {
    QTest::addColumn<QString>("typed");  // empty: the suggested name as it is
    QTest::addColumn<QString>("written");
    QTest::newRow("suggested") << ""
                               << "Img-7.bmp";
    QTest::newRow("no extension") << "pic"
                                  << "pic.bmp";
    QTest::newRow("extension in other case") << "pic.Bmp"
                                             << "pic.Bmp";
    QTest::newRow("other extension") << "pic.png"
                                     << "pic.png.bmp";
}

void PicturePanelTest::downloadName() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    WindowFixture w;
    w.open(SkinOfPictures(7));
    w.select(6);
    // Drops the requests recorded so far, so that index 0 below is the download's own dialog.
    w.ui.forgetDialogs();
    // An empty cell is replaced by the suggested name, as if the user had accepted it unchanged.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path(typed.isEmpty() ? QString("Img-7.bmp") : typed)));
    w.form.Button1Click();

    QCOMPARE(int(DialogsOf(w.ui).size()), 1);
    QCOMPARE(DialogsOf(w.ui)[0].kind, DialogRequest::Save);
    QCOMPARE(DialogsOf(w.ui)[0].initialName, QString("Img-7.bmp"));
    QCOMPARE(DialogsOf(w.ui)[0].filter, QString("*.bmp"));
    QVERIFY(FailuresOf(w.ui).empty());
    // The file holds the picture's own BMP encoding (8 x 9 pixels, 24 bits).
    const skin::Bitmap back = skin::Bitmap::decode(ReadAll(w.path(written)));
    QCOMPARE(back.width(), 8);
    QCOMPARE(back.height(), 9);
    // Pixels are compared after decoding, so the test does not depend on the exact bytes of the
    // BMP header.
    QCOMPARE(back.toRgb32(), w.form.manager().document().entries()[6].picture.toRgb32());
    QCOMPARE(int(BoxesOf(w.ui).size()), 1);  // only Open's message: no message follows a download
}

void PicturePanelTest::downloadCancelledWritesNothing() {
    WindowFixture w;
    w.open(SkinOfPictures(1));
    w.ui.fileAnswers.push_back(std::nullopt);
    w.form.Button1Click();
    QVERIFY(!QFile::exists(w.path("Img-1.bmp")));
    // The one box is the message from Open; cancelling adds none.
    QCOMPARE(int(BoxesOf(w.ui).size()), 1);
}

void PicturePanelTest::uploadReplacesTheEntryInMemory() {
    WindowFixture w;
    const QString skinPath = w.open(SkinOfPictures(3));
    // Taken before the upload, to show at the end that the skin on disk was not touched.
    const std::vector<unsigned char> skinBefore = ReadAll(skinPath);
    w.select(1);
    const QString idBefore = w.text("Label4");
    // 14 + 40 header bytes + 113 rows of 8 bytes = 958 bytes.
    const QString replacement = w.writeFile("new.bmp", Bmp24(2, 113, 9));
    // Two pixels of 3 bytes make 6, padded to 8 because BMP rows are a multiple of four bytes
    // long; 113 * 8 + 54 = 958.
    QCOMPARE(QFileInfo(replacement).size(), 958);
    w.ui.forgetDialogs();
    w.ui.fileAnswers.push_back(zorm::PathOf(replacement));
    w.form.Button2Click();

    QCOMPARE(DialogsOf(w.ui)[0].kind, DialogRequest::Open);
    QCOMPARE(DialogsOf(w.ui)[0].filter, QString("*.bmp"));
    QCOMPARE(DialogsOf(w.ui)[0].initialName, QString());
    QVERIFY(FailuresOf(w.ui).empty());
    QCOMPARE(w.text("Label5"), "958" + kByteWord);
    QCOMPARE(w.text("Label6"), QString("2 x 113"));
    // An upload replaces the picture and its sizes, but the entry keeps its identifier and its
    // name in the list.
    QCOMPARE(w.text("Label4"), idBefore);
    QCOMPARE(w.names(), QStringList({"Img-1", "Img-2", "Img-3"}));
    QCOMPARE(w.view()->image().size(), QSize(2, 113));
    const skin::PictureEntry& entry = w.form.manager().document().entries()[1];
    QCOMPARE(entry.width, uint16_t(2));
    QCOMPARE(entry.height, uint16_t(113));
    // 958 bytes of BMP plus 4 for the record's width and height fields.
    QCOMPARE(entry.recordLength, uint32_t(962));
    QCOMPARE(ReadAll(skinPath), skinBefore);  // only memory changes

    // Leaving the row and coming back makes the selection code fill the labels from the entry,
    // which shows that the new picture is stored and not merely displayed. The unit changes to "
    // bytes" accordingly.
    w.select(0);
    w.select(1);
    QCOMPARE(w.text("Label5"), "958 bytes");
    QCOMPARE(w.text("Label6"), QString("2 x 113"));

    // A mouse click on the row that is already selected shows its details afresh.
    w.ui.fileAnswers.push_back(zorm::PathOf(replacement));
    w.form.Button2Click();
    // The second upload brings back the other unit, so the click below has something visible to
    // change even though the current row stays the same.
    QCOMPARE(w.text("Label5"), "958" + kByteWord);
    QListWidget* list = w.list();
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(w.text("Label5"), "958 bytes");
}

void PicturePanelTest::uploadFailure_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");    // %1: the chosen path
    QTest::addColumn<qint64>("sparseSize");  // the file is extended to this size (0: as written)
    QTest::newRow("not a BMP") << true << QByteArray("PK\x03\x04 not a picture at all, not at all")
                               << "Bitmap image is not valid." << qint64(0);
    // An empty picture saved into a skin leaves its place on the screen blank.
    QTest::newRow("empty file") << true << QByteArray() << "Bitmap image is not valid." << qint64(0);
    // No file is created for this row; the test passes a path inside its folder that does not
    // exist, and the message must name that path.
    QTest::newRow("typed name of a missing file") << false << QByteArray() << "Cannot open file %1." << qint64(0);
    // Refused from its size alone, before any byte is read.
    QTest::newRow("longer than a record") << true << QByteArray("BM") << "Picture file too large for a skin record: %1."
                                          << qint64(skin::kMaxRecordBmpLength + 1);
}

// Checks that a refused upload gives exactly one failure box and leaves the entry, its labels and
// the shown image as they were.
void PicturePanelTest::uploadFailure() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(qint64, sparseSize);
    WindowFixture w;
    w.open(SkinOfPictures(2));
    // A copy, not a reference: a reference would follow the entry if the upload changed it, and
    // the comparisons below would always hold.
    const skin::PictureEntry before = w.form.manager().document().entries()[0];
    const QString chosen = exists ? w.writeFile("bad.bmp", {content.begin(), content.end()}) : w.path("missing.bmp");
    // Extending the file sets its length without the test having to build and write a buffer of
    // that size.
    if (sparseSize > 0) QVERIFY(QFile::resize(chosen, sparseSize));
    w.ui.fileAnswers.push_back(zorm::PathOf(chosen));
    w.form.Button2Click();

    // QString::arg warns when the text has no placeholder, so it is called only for messages that
    // name the path.
    const QString shown = message.contains("%1") ? message.arg(chosen) : message;
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Failure, .text = shown, .caption = "ZORM Skin Manager v1.1"}};
    QCOMPARE(FailuresOf(w.ui), expected);
    const skin::PictureEntry& after = w.form.manager().document().entries()[0];
    QCOMPARE(after.recordLength, before.recordLength);
    QCOMPARE(after.width, before.width);
    QCOMPARE(after.height, before.height);
    QCOMPARE(after.picture.toRgb32(), before.picture.toRgb32());
    // The record length includes the 4 bytes of width and height, which the label leaves out.
    QCOMPARE(w.text("Label5"), QString::number(before.recordLength - 4) + " bytes");
    QCOMPARE(w.view()->image().size(), QSize(2, 3));
}

void PicturePanelTest::entryThatNeverDecodedShowsAnEmptyPicture() {
    WindowFixture w;
    w.open(SkinFailingAtPicture2());
    QCOMPARE(int(FailuresOf(w.ui).size()), 1);
    w.select(1);  // Img-2: listed, its picture never decoded
    QVERIFY(w.view()->image().isNull());
    // Width and height come from the record's own fields, so they are shown although there is no
    // image.
    QCOMPARE(w.text("Label6"), QString("4 x 4"));

    // Downloading it writes the empty picture: an empty file.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path("Img-2.bmp")));
    w.form.Button1Click();
    QVERIFY(QFile::exists(w.path("Img-2.bmp")));
    QCOMPARE(QFileInfo(w.path("Img-2.bmp")).size(), 0);

    // Replacing it gives it a picture like any other entry.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(5, 6))));
    w.form.Button2Click();
    QCOMPARE(w.view()->image().size(), QSize(5, 6));
    QCOMPARE(w.text("Label6"), QString("5 x 6"));
    // Still only the failure reported by Open: neither the download of the empty picture nor the
    // upload added one.
    QCOMPARE(int(FailuresOf(w.ui).size()), 1);
}

void PicturePanelTest::downloadWithNamesButNoSelectionFailsBeforeAnyDialog() {
    WindowFixture w;
    w.open(SkinFailingAtPicture2());
    // Open has already reported the broken picture. Its box is dropped so that the whole list can
    // be compared with the download's failure alone.
    w.ui.forgetBoxes();
    w.ui.forgetDialogs();
    // The load stopped early, so the list has names but no selected row, and the index is -1. The
    // failure must come before a file name is asked for, which is why no answer is queued.
    w.form.Button1Click();
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Failure, .text = "List index out of bounds (-1)", .caption = "ZORM Skin Manager v1.1"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QVERIFY(DialogsOf(w.ui).empty());

    // With an empty list the command just stops.
    WindowFixture empty;
    // Nothing was opened in this fixture, so there are no names either, and the same button gives
    // neither a failure nor a dialog.
    empty.form.Button1Click();
    QVERIFY(BoxesOf(empty.ui).empty());
    QVERIFY(DialogsOf(empty.ui).empty());
}

QTEST_MAIN(PicturePanelTest)
#include "picture_panel_test.moc"
