// The Edit menu of the Qt window: its place between File and View, its items
// and keys, and that its clicks and keys reach the window logic (which has
// its own tests of what undo, redo and revert do).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QTest>

#include "window_fixture.h"

namespace {
const QString kByteWord = QString::fromUtf8(" \u0431\u0430\u0439\u0442");  // " байт"

QAction* action(const TForm1& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }

void upload(WindowFixture& w, int row, const std::vector<unsigned char>& bytes) {
    w.select(row);
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", bytes)));
    w.form.Button2Click();
}

// Opens the Edit menu as the user does (which applies its rule) and closes it.
void openEditMenu(WindowFixture& w) {
    auto* menu = w.form.findChild<QMenu*>("Edit1");
    menu->popup(w.form.mapToGlobal(QPoint(0, 0)));
    menu->hide();
}
}  // namespace

class EditMenuTest : public QObject {
    Q_OBJECT
private slots:
    void sitsBetweenFileAndViewWithItsKeys();
    void openingTheMenuAppliesTheRule();
    void clicksAndKeysUndoRedoAndRevert();
};

void EditMenuTest::sitsBetweenFileAndViewWithItsKeys() {
    WindowFixture w;
    const QList<QAction*> bar = w.form.menuBar()->actions();
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0]->text(), QString("&File"));
    QCOMPARE(bar[1]->text(), QString("&Edit"));
    QCOMPARE(bar[1]->menu()->objectName(), QString("Edit1"));
    QCOMPARE(bar[2]->text(), QString("&View"));
    const QList<QAction*> items = bar[1]->menu()->actions();
    QCOMPARE(items.size(), 4);
    // The items show their keys; the keys are the window's shortcuts.
    QCOMPARE(items[0], action(w.form, "Undo1"));
    QCOMPARE(items[0]->text(), QString("&Undo\tCtrl+Z"));
    QCOMPARE(items[1], action(w.form, "Redo1"));
    QCOMPARE(items[1]->text(), QString("&Redo\tCtrl+Y"));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3], action(w.form, "RevertPicture1"));
    QCOMPARE(items[3]->text(), QString("Revert &Picture"));
    // Every key is registered once in the window: on an item or as a shortcut.
    QList<QKeySequence> keys;
    for (const QAction* item : w.form.findChildren<QAction*>())
        if (!item->shortcut().isEmpty()) keys << item->shortcut();
    for (const QShortcut* key : w.form.findChildren<QShortcut*>()) keys << key->key();
    for (const char* key : {"Ctrl+O", "Ctrl+S", "Ctrl+E", "Ctrl+I", "Ctrl+X", "Ctrl+Z", "Ctrl+Y", "Ctrl+T", "F1"})
        QVERIFY2(keys.count(QKeySequence(key)) == 1, key);
}

void EditMenuTest::openingTheMenuAppliesTheRule() {
    WindowFixture w;
    w.form.show();
    // As designed, until the menu first opens.
    for (const char* name : {"Undo1", "Redo1", "RevertPicture1"}) QVERIFY2(action(w.form, name)->isEnabled(), name);
    openEditMenu(w);
    for (const char* name : {"Undo1", "Redo1", "RevertPicture1"}) QVERIFY2(!action(w.form, name)->isEnabled(), name);
    w.open(SkinOfPictures(2));
    upload(w, 1, Bmp24(6, 6, 9));
    openEditMenu(w);
    QVERIFY(action(w.form, "Undo1")->isEnabled());
    QVERIFY(!action(w.form, "Redo1")->isEnabled());
    QVERIFY(action(w.form, "RevertPicture1")->isEnabled());
}

void EditMenuTest::clicksAndKeysUndoRedoAndRevert() {
    WindowFixture w;
    w.open(SkinOfPictures(2));
    const skin::PictureEntry opened = w.form.manager().document().entry(0);
    upload(w, 0, Bmp24(6, 6, 9));
    QCOMPARE(w.text("Label6"), QString("6 x 6"));
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.ui.forgetBoxes();

    // A click on Undo: the picture as opened, shown as a replacement is.
    openEditMenu(w);
    action(w.form, "Undo1")->trigger();
    QCOMPARE(w.form.manager().document().entry(0).picture.layout(), opened.picture.layout());
    QCOMPARE(w.text("Label6"), QString("2 x 3"));
    QCOMPARE(w.text("Label5"), QString::number(opened.recordLength - 4) + kByteWord);
    QCOMPARE(w.view()->image().size(), QSize(2, 3));
    QCOMPARE(w.form.manager().unsavedReplacements(), 0);

    // The keys, with the menu not opened since: each runs the rule first.
    QTest::keySequence(&w.form, QKeySequence("Ctrl+Y"));
    QCOMPARE(w.text("Label6"), QString("6 x 6"));
    QCOMPARE(w.form.manager().unsavedReplacements(), 1);
    QTest::keySequence(&w.form, QKeySequence("Ctrl+Z"));
    QCOMPARE(w.text("Label6"), QString("2 x 3"));
    QTest::keySequence(&w.form, QKeySequence("Ctrl+Z"));  // nothing left to undo
    QVERIFY(!action(w.form, "Undo1")->isEnabled());
    QCOMPARE(w.text("Label6"), QString("2 x 3"));

    // Revert Picture after the replacement is made again.
    QTest::keySequence(&w.form, QKeySequence("Ctrl+Y"));
    openEditMenu(w);
    action(w.form, "RevertPicture1")->trigger();
    QCOMPARE(w.text("Label6"), QString("2 x 3"));
    QVERIFY(!w.form.manager().document().entry(0).replaced);
    QVERIFY(BoxesOf(w.ui).empty());

    // Nothing unsaved: the window closes without a question.
    w.form.close();
    QVERIFY(!w.form.isVisible());
    QVERIFY(BoxesOf(w.ui).empty());
}

QTEST_MAIN(EditMenuTest)
#include "edit_menu_test.moc"
