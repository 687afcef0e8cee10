// File > Extract All Images: the question, its answers and the files written.
#include <QDir>
#include <QFile>
#include <QTest>

#include "window_fixture.h"

class ExtractAllTest : public QObject {
    Q_OBJECT
private slots:
    void noCreatesNothing();
    void yesWritesEveryStoredPictureThenTellsTheFolder();
    void skinFileGoneFailsBeforeTheQuestion();
};

void ExtractAllTest::noCreatesNothing() {
    WindowFixture w;
    w.open(SkinOfPictures(2));
    w.ui.forgetBoxes();
    w.ui.yesNoAnswers.push_back(false);
    w.form.ExtractAllBMPClick();
    const std::vector<ShownBox> expected = {{.kind = ShownBox::Question,
                                             .text = "Are you sure?\nDestination folder: " + w.path("night"),
                                             .caption = "Extract All Files"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    // The folder must not exist after No, so it may not be created before the question is
    // answered.
    QVERIFY(!QFileInfo::exists(w.path("night")));
}

void ExtractAllTest::yesWritesEveryStoredPictureThenTellsTheFolder() {
    WindowFixture w;
    testsupport::SkinBuilder builder;
    // Stored images as they are: trailing bytes and size fields left alone.
    testsupport::BmpSpec withTail;
    // The five extra bytes make this record longer than its picture needs, so a copy sized from
    // width and height would miss them.
    withTail.width = 3;
    withTail.extraBytes = 5;
    builder.addPicture(withTail);
    builder.addPicture({});
    builder.addPicture({});
    const testsupport::BuiltSkin skin = builder.build();
    w.open(skin);
    // A replacement changes memory only; extraction copies the file's records.
    w.select(0);
    // The 9 x 9 picture replaces the first one in memory, while the expected bytes below come from
    // the skin as built. Extracting the replacement would therefore fail on Img-1.bmp.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(9, 9))));
    w.form.Button2Click();
    w.ui.forgetBoxes();
    w.ui.yesNoAnswers.push_back(true);
    w.form.ExtractAllBMPClick();

    const QString folder = w.path("night");
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Question,
         .text = "Are you sure?\nDestination folder: " + folder,
         .caption = "Extract All Files"},
        {.kind = ShownBox::Message, .text = "All pictures were saved in folder: " + folder, .caption = "Info"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"Img-1.bmp", "Img-2.bmp", "Img-3.bmp"}));
    for (int i = 0; i < 3; ++i) {
        // The length field lies 3 bytes into the record and takes 4, and width and height take 4
        // more, so a record at 100 has its image at 111.
        const uint64_t start = skin.recordPositions[size_t(i)] + 11;  // after marker, length, width, height
        // The length counts the 4 bytes of width and height as well: a field of 64 leaves 60 bytes
        // of image, from 111 up to but not including 171.
        const uint32_t length = skin::loadU32LE(skin.bytes.data() + skin.recordPositions[size_t(i)] + 3) - 4;
        const std::vector<unsigned char> stored(skin.bytes.begin() + long(start),
                                                skin.bytes.begin() + long(start + length));
        QCOMPARE(ReadAll(folder + QString("/Img-%1.bmp").arg(i + 1)), stored);
    }
    // The bar must be back at 0 once the extraction is done.
    QCOMPARE(w.progress()->value(), 0);
}

void ExtractAllTest::skinFileGoneFailsBeforeTheQuestion() {
    WindowFixture w;
    const QString opened = w.open(SkinOfPictures(1));
    // The skin stays open in memory while its file is gone, which shows that extraction needs the
    // file. No answer is queued, since the failure must come before any question.
    QVERIFY(QFile::remove(opened));
    w.ui.forgetBoxes();
    w.form.ExtractAllBMPClick();
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Failure, .text = "Cannot open file " + opened + ".", .caption = "ZORM Skin Manager v1.1"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    QVERIFY(!QFileInfo::exists(w.path("night")));
}

QTEST_MAIN(ExtractAllTest)
#include "extract_all_test.moc"
