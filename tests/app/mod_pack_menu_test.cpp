// File > Apply Mod Pack... and Make Mod Pack... in the Qt window: the items
// in their place with their access keys, the File menu's rule, and each
// item running its command (the flows themselves are the window library's
// tests), the pack's plan shown in the import dialog.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "import_dialog.h"
#include "shown_records.h"
#include "skin/skin_loader.h"
#include "skin_pack/pack_file.h"
#include "user_interaction.h"
#include "window_fixture.h"

namespace {
// Runs the two mod pack items against small skins written to the fixture's folder, with the
// answers to the file dialogs queued beforehand. Skins are built from seeds, so a test decides
// which pictures differ: the same seed in the same place means no change. To apply a pack, one is
// first made directly from two loaded documents, and then the menu item is triggered on an open
// skin. To make one, the edited skin is open and the item asks for the base.
QAction* action(const TForm1& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }

// Two pictures; BASE's seeds 1 and 2, EDITED's 1 and 9: one picture changed.
testsupport::BuiltSkin skinOf(unsigned char first, unsigned char second) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 4, .height = 4, .seed = first});
    builder.addPicture({.width = 4, .height = 4, .seed = second});
    return builder.build();
}

// Loads a skin without any window, so a pack can be prepared independently of the form under test.
skin::SkinDocument loaded(const QString& path) {
    skin::SkinDocument doc;
    skin::LoadSkin(doc, zorm::PathOf(path));
    return doc;
}
}  // namespace

class ModPackMenuTest : public QObject {
    Q_OBJECT
private slots:
    void itemsSitAboveTheSeparatorBeforeExitAndFollowTheFileMenuRule();
    void applyShowsThePacksPlanInTheImportDialog();
    void makeWritesThePack();
};

void ModPackMenuTest::itemsSitAboveTheSeparatorBeforeExitAndFollowTheFileMenuRule() {
    WindowFixture w;
    QCOMPARE(action(w.form, "ApplyModPack1")->text(), QString("&Apply Mod Pack..."));
    QCOMPARE(action(w.form, "MakeModPack1")->text(), QString("&Make Mod Pack..."));
    const QList<QAction*> file = w.form.findChild<QMenu*>("File1")->actions();
    // The places below are counted from the end; this keeps the smallest index, size - 5, from
    // going negative.
    QVERIFY(file.size() >= 5);
    QCOMPARE(file[file.size() - 5], action(w.form, "CompareWith1"));
    QCOMPARE(file[file.size() - 4], action(w.form, "ApplyModPack1"));
    QCOMPARE(file[file.size() - 3], action(w.form, "MakeModPack1"));
    QVERIFY(file[file.size() - 2]->isSeparator());
    QCOMPARE(file[file.size() - 1], action(w.form, "N3"));
    // Runs the rule directly, without showing the menu. No skin is open yet, so both items must
    // become disabled.
    w.form.File1Click();
    QVERIFY(!action(w.form, "ApplyModPack1")->isEnabled());
    QVERIFY(!action(w.form, "MakeModPack1")->isEnabled());
    w.open(skinOf(1, 2));
    // The rule has to run again after the open, or the items could still show the state from the
    // call above.
    w.form.File1Click();
    QVERIFY(action(w.form, "ApplyModPack1")->isEnabled());
    QVERIFY(action(w.form, "MakeModPack1")->isEnabled());
}

void ModPackMenuTest::applyShowsThePacksPlanInTheImportDialog() {
    WindowFixture w;
    const QString base = w.writeFile("base.gcf", skinOf(1, 2).bytes);
    const QString edited = w.writeFile("edited.gcf", skinOf(1, 9).bytes);
    // Base has seeds 1 and 2, edited 1 and 9, so the pack holds a single change, which is why one
    // row is expected in the dialog.
    skin::pack::WritePack(skin::pack::MakePack(loaded(base), loaded(edited)), zorm::PathOf(w.path("mine.gcfmod")));
    w.open(skinOf(1, 2));
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path("mine.gcfmod")));
    QString title;
    // Starts as true, so the check for false below also proves that the script ran.
    bool keepFormatShown = true;
    int rows = 0;
    ScriptImportDialog(w.ui, [&](ImportDialog& dialog) {
        // A child counts as visible only while its window is shown. Without this, isVisible()
        // would be false whatever the dialog did with the check box.
        dialog.show();
        title = dialog.windowTitle();
        keepFormatShown = dialog.findChild<QCheckBox*>("KeepFormat")->isVisible();
        rows = dialog.table()->rowCount();
        return true;
    });
    // trigger() does nothing on a disabled action, so the item must be enabled at this point.
    action(w.form, "ApplyModPack1")->trigger();
    QCOMPARE(ImportDialogsShown(w.ui), 1);
    QCOMPARE(title, QString("Apply Mod Pack"));
    QVERIFY(!keepFormatShown);
    QCOMPARE(rows, 1);
    // Applied: Img-2 shows EDITED's picture, unsaved.
    QCOMPARE(w.form.manager().unsavedReplacements(), 1);
    QCOMPARE(w.ui.failures().size(), size_t{0});
}

void ModPackMenuTest::makeWritesThePack() {
    WindowFixture w;
    const QString base = w.writeFile("base.gcf", skinOf(1, 2).bytes);
    w.open(skinOf(1, 9), "mine.gcf");
    // The order of the answers matters: the first dialog asks for the base skin, the second for
    // the file to write.
    w.ui.fileAnswers.push_back(zorm::PathOf(base));
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path("mine.gcfmod")));
    action(w.form, "MakeModPack1")->trigger();
    QCOMPARE(w.ui.failures().size(), size_t{0});
    // The last box is taken, since opening the skin may have recorded one before it.
    QCOMPARE(BoxesOf(w.ui).back().text, "1 picture was packed in file: " + w.path("mine.gcfmod"));
    QVERIFY(QFileInfo::exists(w.path("mine.gcfmod")));
}

QTEST_MAIN(ModPackMenuTest)
#include "mod_pack_menu_test.moc"
