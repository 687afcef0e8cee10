// File > Save as...: the suggested name, the extension rule, the refusals and
// what reaches the new skin.
#include <QDir>
#include <QFile>
#include <QTest>

#include "skin/skin_loader.h"
#include "window_fixture.h"

namespace {
// Caption of the failure boxes; the refusal of the opened name is a plain message with the caption
// "Error" instead.
const QString kTitle = "ZORM Skin Manager v1.1";
}

// Each test opens a skin, queues the answer for the save dialog, calls SaveGCFasClick and then
// looks at the boxes and at the files in the test folder. Where a save must be refused, the test
// also checks that no new file appeared or that the opened skin kept its bytes.
class SaveAsTest : public QObject {
    Q_OBJECT
private slots:
    void suggestedName_data();
    void suggestedName();
    void extensionRule_data();
    void extensionRule();
    void cancelWritesNothing();
    void refusesTheOpenedNameInAnyLetterCase();
    void refusesTheOpenedFileUnderAnotherName();
    void refusesASkinThatDidNotLoadCompletely();
    void replacedPictureIsWrittenWithItsNewDimensions();
};

// The last four characters are dropped only if they are a dot and three more with something before
// them; then "_new.gcf" is added. "night.bin" loses ".bin", but "night.skin" ends in "skin"
// without a dot and stays whole.
void SaveAsTest::suggestedName_data() {
    QTest::addColumn<QString>("opened");  // inside the test folder
    QTest::addColumn<QString>("suggested");
    QTest::newRow("4-character extension") << "night.gcf"
                                           << "night_new.gcf";
    QTest::newRow("other 4-character extension") << "night.bin"
                                                 << "night_new.gcf";
    QTest::newRow("extension in upper case") << "NIGHT.GCF"
                                             << "NIGHT_new.gcf";
    QTest::newRow("longer extension") << "night.skin"
                                      << "night.skin_new.gcf";
    QTest::newRow("shorter extension") << "night.gc"
                                       << "night.gc_new.gcf";
    QTest::newRow("no extension") << "night"
                                  << "night_new.gcf";
    QTest::newRow("name of 5 characters") << "n.gcf"
                                          << "n_new.gcf";
    // Dropping the extension here would leave nothing of the name, so it is kept in full.
    QTest::newRow("name that is only an extension") << ".gcf"
                                                    << ".gcf_new.gcf";
    // The dot belongs to the folder; a search for the last dot in the whole path would cut the
    // path there.
    QTest::newRow("dot in the folder, not the name") << "v1.gcf/night"
                                                     << "v1.gcf/night_new.gcf";
    // Each of these letters takes two bytes in UTF-8, so the row also shows that shortening the
    // name does not split a character.
    QTest::newRow("Cyrillic name") << QString::fromUtf8("\u043d\u043e\u0447\u044c.gcf")
                                   << QString::fromUtf8("\u043d\u043e\u0447\u044c_new.gcf");
}

void SaveAsTest::suggestedName() {
    QFETCH(QString, opened);
    QFETCH(QString, suggested);
    WindowFixture w;
    // The folder must exist before the skin can be written into it.
    if (opened.contains('/')) QVERIFY(QDir().mkpath(QFileInfo(w.path(opened)).path()));
    w.writeFile(opened, SkinOfPictures(1).bytes);
    w.openPath(w.path(opened));
    // Makes sure the skin really opened, since the suggestion is built from the opened path.
    QCOMPARE(BoxesOf(w.ui).back().text, QString("Done. File was opened!"));
    w.ui.forgetDialogs();
    w.ui.fileAnswers.push_back(std::nullopt);
    w.form.SaveGCFasClick();
    QCOMPARE(int(DialogsOf(w.ui).size()), 1);
    QCOMPARE(DialogsOf(w.ui)[0].kind, DialogRequest::Save);
    // The suggestion is a full path, so the dialog starts in the folder of the opened skin.
    QCOMPARE(DialogsOf(w.ui)[0].initialName, w.path(suggested));
    QCOMPARE(DialogsOf(w.ui)[0].filter, QString("*.gcf"));
}

// ".gcf" is added unless the name already ends in it in any letter case, so "copy.GCF" stays and
// "copy.txt" becomes "copy.txt.gcf".
void SaveAsTest::extensionRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "copy"
                                  << "copy.gcf";
    QTest::newRow("other extension") << "copy.txt"
                                     << "copy.txt.gcf";
    QTest::newRow("extension in upper case") << "copy.GCF"
                                             << "copy.GCF";
    QTest::newRow("suggested name") << "night_new.gcf"
                                    << "night_new.gcf";
}

void SaveAsTest::extensionRule() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    WindowFixture w;
    const testsupport::BuiltSkin skin = SkinOfPictures(2);
    w.open(skin);
    // Removes the message from Open, so that the complete list of boxes can be compared below.
    w.ui.forgetBoxes();
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path(typed)));
    w.form.SaveGCFasClick();
    // The message names the file actually written, with the added extension, not the name as
    // typed.
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Message, .text = "File was saved!\n" + w.path(written), .caption = "Info"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    // Nothing was replaced, so the new skin equals the opened one.
    QCOMPARE(ReadAll(w.path(written)), skin.bytes);
}

void SaveAsTest::cancelWritesNothing() {
    WindowFixture w;
    w.open(SkinOfPictures(1));
    w.ui.forgetBoxes();
    w.ui.fileAnswers.push_back(std::nullopt);
    w.form.SaveGCFasClick();
    QVERIFY(BoxesOf(w.ui).empty());
    // The fixture opens its skin as night.gcf, so this is the name that would have been suggested.
    QVERIFY(!QFile::exists(w.path("night_new.gcf")));
}

void SaveAsTest::refusesTheOpenedNameInAnyLetterCase() {
    WindowFixture w;
    const testsupport::BuiltSkin skin = SkinOfPictures(2);
    const QString opened = w.open(skin);
    w.ui.forgetBoxes();
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path("night.GCF")));
    w.form.SaveGCFasClick();
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Message,
         .text = "The name of the file can't be how is open!\n" + w.path("night.GCF"),
         .caption = "Error"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    // Relies on a file system that tells letter case apart; there night.GCF would be a second file
    // beside the opened one.
    QVERIFY(!QFile::exists(w.path("night.GCF")));
    QCOMPARE(ReadAll(opened), skin.bytes);
}

void SaveAsTest::refusesTheOpenedFileUnderAnotherName() {
    WindowFixture w;
    const testsupport::BuiltSkin skin = SkinOfPictures(2);
    const QString opened = w.open(skin);
    const QString link = w.path("alias.gcf");
    // The link has a different name, so comparing names cannot catch it; writing through it would
    // still overwrite the opened skin.
    QVERIFY(QFile::link(opened, link));
    w.select(0);
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(7, 7))));
    w.form.Button2Click();  // a change that would reach the opened file
    w.ui.forgetBoxes();
    w.ui.fileAnswers.push_back(zorm::PathOf(link));
    w.form.SaveGCFasClick();
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Failure, .text = "Cannot create file " + link + ".", .caption = kTitle}};
    QCOMPARE(BoxesOf(w.ui), expected);
    // With the 7 x 7 picture waiting in memory, a save that went through would change these bytes.
    QCOMPARE(ReadAll(opened), skin.bytes);
}

void SaveAsTest::refusesASkinThatDidNotLoadCompletely() {
    WindowFixture w;
    testsupport::SkinBuilder builder;
    builder.addPicture({});
    std::vector<unsigned char> bad = Bmp24(3, 3);
    // Spoils the BMP signature of the second picture, so loading stops there and the document is
    // incomplete.
    bad[0] = 'X';
    builder.addEntry(builder.addRecord({.bmp = bad, .width = 3, .height = 3}));
    w.open(builder.build());
    w.ui.forgetBoxes();
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path("copy.gcf")));
    w.form.SaveGCFasClick();
    QCOMPARE(int(BoxesOf(w.ui).size()), 1);
    QCOMPARE(BoxesOf(w.ui)[0].kind, ShownBox::Failure);
    QCOMPARE(BoxesOf(w.ui)[0].caption, kTitle);
    // Only part of the text is fixed; on a mismatch the full text is printed.
    QVERIFY2(BoxesOf(w.ui)[0].text.contains("not loaded completely"), qPrintable(BoxesOf(w.ui)[0].text));
    QVERIFY(!QFile::exists(w.path("copy.gcf")));
}

void SaveAsTest::replacedPictureIsWrittenWithItsNewDimensions() {
    WindowFixture w;
    w.open(SkinOfPictures(3));
    w.select(1);
    const std::vector<unsigned char> replacement = Bmp24(40, 30, 5);
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", replacement)));
    w.form.Button2Click();
    // Typed without an extension, so the file to read back is edited.gcf.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path("edited")));
    w.form.SaveGCFasClick();
    QVERIFY(FailuresOf(w.ui).empty());

    skin::SkinDocument saved;
    // Reads the new file into a separate document, so the checks see what was written and not what
    // the window holds in memory.
    QCOMPARE(skin::LoadSkin(saved, w.path("edited.gcf").toStdString()), skin::LoadResult::Loaded);
    QCOMPARE(int(saved.entries().size()), 3);
    QCOMPARE(saved.entries()[1].width, uint16_t(40));
    QCOMPARE(saved.entries()[1].height, uint16_t(30));
    // The BMP's bytes plus 4 for width and height.
    QCOMPARE(saved.entries()[1].recordLength, uint32_t(replacement.size() + 4));
    QCOMPARE(saved.entries()[1].picture.toRgb32(), skin::Bitmap::decode(replacement).toRgb32());
    // The pictures around it are carried as they were.
    QCOMPARE(saved.entries()[2].width, uint16_t(4));
    QCOMPARE(saved.entries()[2].picture.toRgb32(), w.form.manager().document().entries()[2].picture.toRgb32());
}

QTEST_MAIN(SaveAsTest)
#include "save_as_test.moc"
