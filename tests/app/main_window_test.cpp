// The main window at start-up and the File menu's enabling rule, by menu and
// by shortcut keys.
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "window/main_form.h"
#include "window_fixture.h"

namespace {
// Checks the main window by building a TForm1 inside a WindowFixture and reading back its widgets,
// actions and scripted dialogs. No state passes between tests, since each one makes its own
// fixture. The shortcut tests depend on their order of steps: bring the items into a known state,
// drop the dialogs and boxes recorded so far, show the window and wait until it is active, and
// only then send keys. What a key did is read from the dialogs and boxes recorded after that
// point.
QAction* action(const TForm1& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }
}  // namespace

// Qt Test runs the private slots as tests. A slot named like a test plus "_data" fills that test's
// table first, and the test then runs once for each row, so the two names must change together.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsTitledFixedAndEmpty();
    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void menuItems_data();
    void menuItems();
    void everyItemIsEnabledUntilTheFileMenuFirstOpens();
    void openingTheFileMenuAppliesTheRule_data();
    void openingTheFileMenuAppliesTheRule();
    void shortcutsRunTheRuleFirst_data();
    void shortcutsRunTheRuleFirst();
    void keyboardFocusStartsInTheListAndTabsToTheButtons();
    void shortcutsWorkAfterAMenuWasShownAndClosed_data();
    void shortcutsWorkAfterAMenuWasShownAndClosed();
    void altAndAMenusLetterOpensIt_data();
    void altAndAMenusLetterOpensIt();
};

void MainWindowTest::startsTitledFixedAndEmpty() {
    WindowFixture w;
    QCOMPARE(w.form.windowTitle(), QString("ZORM Skin Manager v1.1"));
    for (const char* name : {"Label4", "Label5", "Label6", "Label11", "Label12", "Label14"})
        QVERIFY2(w.text(name).isEmpty(), name);
    QCOMPARE(w.list()->count(), 0);
    QCOMPARE(w.progress()->minimum(), 0);
    QCOMPARE(w.progress()->maximum(), 100);
    QCOMPARE(w.progress()->value(), 0);
    QVERIFY(w.view()->image().isNull());
    QCOMPARE(w.form.centralWidget()->size(), QSize(763, 440));
    // Equal minimum and maximum sizes are what keep a Qt window from being resized, so the size
    // itself need not be known here.
    QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
    const Qt::WindowFlags flags = w.form.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    // Start-up must not ask or report anything: a box recorded here would come from the
    // constructor.
    QVERIFY(BoxesOf(w.ui).empty());
}

void MainWindowTest::controlsSitWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");  // empty: the client area
    QTest::addColumn<QRect>("place");     // a label's size is its text's
    QTest::addColumn<QString>("caption");
    // The table holds string views, so the length is passed along instead of relying on a
    // terminator.
    const auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    // The rows come from the same table that describes the form, so a control added there is
    // tested without a change here. What is checked is that the built window follows the table.
    for (const window::form::Control& c : window::form::kControls) {
        // newRow() takes a plain C string, so a control's name must be null-terminated in the
        // table, as a string literal is.
        QTest::newRow(c.name.data()) << text(c.name) << text(c.parent) << QRect(c.left, c.top, c.width, c.height)
                                     << text(c.caption);
    }
}

void MainWindowTest::controlsSitWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    WindowFixture w;
    // findChild() searches by object name through all levels, so a control inside a group box is
    // found as well as one directly on the client area.
    auto* control = w.form.findChild<QWidget*>(name);
    QVERIFY(control);
    // Position is relative to the parent widget, so the parent is checked before the position: the
    // same numbers under another parent would be another place on screen.
    QCOMPARE(control->parentWidget(), parent.isEmpty() ? w.form.centralWidget() : w.form.findChild<QWidget*>(parent));
    QCOMPARE(control->pos(), place.topLeft());
    // A width of 0 in the table marks a control that takes its size from its text; only its
    // position is compared then.
    if (place.width() > 0) QCOMPARE(control->size(), place.size());
    // What the window shows at start-up: value labels are empty.
    if (auto* box = qobject_cast<QGroupBox*>(control)) QCOMPARE(box->title(), caption);
    // A control is one of these kinds at most, so the casts that do not fit give null and their
    // comparisons are skipped.
    if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
}

void MainWindowTest::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("Open1") << "Open1"
                           << "File"
                           << "Open" << QKeySequence("Ctrl+O");
    QTest::newRow("SaveGCFas") << "SaveGCFas"
                               << "File"
                               << "Save as..." << QKeySequence("Ctrl+S");
    QTest::newRow("ExtractAllBMP") << "ExtractAllBMP"
                                   << "File"
                                   << "Extract All Images" << QKeySequence("Ctrl+E");
    QTest::newRow("N3") << "N3"
                        << "File"
                        << "Exit" << QKeySequence("Ctrl+X");
    QTest::newRow("N5") << "N5"
                        << "Help"
                        << "About" << QKeySequence("F1");
}

void MainWindowTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    WindowFixture w;
    QAction* item = w.form.findChild<QAction*>(name);
    QVERIFY(item);
    // The caption with its access key marked; an item shows its key after a
    // tab (the key itself is the window's shortcut, run through the logic).
    const QStringList shown = item->text().split('\t');
    // With "Open", tab, "Ctrl+O" as the item's text, shown[0] is the caption and shown[1] the key.
    // The access key's "&" is taken out of a copy, so the next line can still count it.
    QCOMPARE(QString(shown[0]).remove('&'), caption);
    QCOMPARE(shown[0].count('&'), 1);
    // Both sides are compared as key sequences, not as strings, so the spelling of the key in the
    // item's text does not matter. An item without a tab counts as having no key.
    QCOMPARE(shown.size() > 1 ? QKeySequence(shown[1]) : QKeySequence(), shortcut);
    // The action must not own the key too: Qt treats two active shortcuts with the same keys as
    // ambiguous and activates neither in the normal way.
    QVERIFY(item->shortcut().isEmpty());
    QVERIFY(!item->icon().isNull());
    // value(0) gives null when the action was added nowhere, and the cast passes that null on, so
    // the check below fails instead of the test crashing.
    auto* owner = qobject_cast<QMenu*>(item->associatedObjects().value(0));
    QVERIFY(owner);
    QCOMPARE(owner->title().remove('&'), menu);

    // The menu bar holds File, Edit and View (additions) and Help, each with
    // its access key; in File the additions sit above the separator before
    // Exit, which is last. A separator draws no text.
    const QList<QAction*> bar = w.form.menuBar()->actions();
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0]->text(), QString("&File"));
    QCOMPARE(bar[1]->text(), QString("&Edit"));
    QCOMPARE(bar[2]->text(), QString("&View"));
    QCOMPARE(bar[3]->text(), QString("&Help"));
    const QList<QAction*> file = bar[0]->menu()->actions();
    QStringList names;
    // A separator is written as "-", so one comparison covers the order of the items and the
    // places of both separators.
    for (const QAction* entry : file) names << (entry->isSeparator() ? QString("-") : entry->objectName());
    QCOMPARE(names, QStringList({"Open1", "SaveGCFas", "ExtractAllBMP", "-", "ImportFolder", "ExportAllPNG",
                                 "CompareWith1", "ApplyModPack1", "MakeModPack1", "-", "N3"}));
    for (const QAction* bars : bar)
        for (const QAction* entry : bars->menu()->actions())
            if (entry->isSeparator()) QVERIFY2(entry->text().isEmpty(), qPrintable(entry->objectName()));
}

// Nothing here opens the File menu or calls File1Click(), so this is the state the items are
// created in, before the rule has run once.
void MainWindowTest::everyItemIsEnabledUntilTheFileMenuFirstOpens() {
    WindowFixture w;
    for (const char* name : {"Open1", "SaveGCFas", "ExtractAllBMP", "N3", "N5"})
        QVERIFY2(action(w.form, name)->isEnabled(), name);
}

void MainWindowTest::openingTheFileMenuAppliesTheRule_data() {
    QTest::addColumn<bool>("pathRecorded");
    QTest::newRow("no skin path") << false;
    QTest::newRow("skin path recorded") << true;
}

void MainWindowTest::openingTheFileMenuAppliesTheRule() {
    QFETCH(bool, pathRecorded);
    WindowFixture w;
    // A skin without pictures is enough, because the rule depends on a recorded path and not on
    // what the list holds.
    if (pathRecorded) w.open(SkinOfPictures(0));
    auto* fileMenu = w.form.findChild<QMenu*>("File1");
    w.form.show();
    // popup() returns at once, where exec() would wait for a choice, so the menu can be hidden
    // again on the next line.
    fileMenu->popup(w.form.mapToGlobal(QPoint(0, 0)));  // opening the menu activates "File"
    fileMenu->hide();
    // Open is the opposite of the two items below it: with a path recorded it is disabled and they
    // are enabled. Exit stays enabled in both rows.
    QCOMPARE(action(w.form, "Open1")->isEnabled(), !pathRecorded);
    QCOMPARE(action(w.form, "SaveGCFas")->isEnabled(), pathRecorded);
    QCOMPARE(action(w.form, "ExtractAllBMP")->isEnabled(), pathRecorded);
    QVERIFY(action(w.form, "N3")->isEnabled());
}

void MainWindowTest::shortcutsRunTheRuleFirst_data() {
    QTest::addColumn<bool>("menuOpenedBeforeOpen");  // the items' state is then the other one
    QTest::addColumn<bool>("pathRecorded");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("dialogs");    // file dialogs the key opened
    QTest::addColumn<int>("questions");  // extraction questions the key asked
    // The items start enabled, so in this row a key that trusted their present state would open a
    // dialog. Zero dialogs shows that the rule ran before the command.
    QTest::newRow("no path: Ctrl+S does nothing") << false << false << QKeySequence("Ctrl+S") << 0 << 0;
    QTest::newRow("no path: Ctrl+E does nothing") << false << false << QKeySequence("Ctrl+E") << 0 << 0;
    QTest::newRow("no path: Ctrl+O opens") << false << false << QKeySequence("Ctrl+O") << 1 << 0;
    QTest::newRow("path: Ctrl+O does nothing") << false << true << QKeySequence("Ctrl+O") << 0 << 0;
    // Here the menu was opened while no path was recorded, which left Save as disabled. The key
    // must first enable it again, or no dialog would come.
    QTest::newRow("path: Ctrl+S saves") << true << true << QKeySequence("Ctrl+S") << 1 << 0;
    QTest::newRow("path: Ctrl+E extracts") << true << true << QKeySequence("Ctrl+E") << 0 << 1;
}

void MainWindowTest::shortcutsRunTheRuleFirst() {
    QFETCH(bool, menuOpenedBeforeOpen);
    QFETCH(bool, pathRecorded);
    QFETCH(QKeySequence, keys);
    QFETCH(int, dialogs);
    QFETCH(int, questions);
    WindowFixture w;
    if (menuOpenedBeforeOpen) w.form.File1Click();  // Save as and Extract All Images now disabled
    if (pathRecorded) w.open(SkinOfPictures(0));
    // Opening the skin leaves its own dialog and message in the record; without this they would be
    // counted as the key's.
    w.ui.forgetDialogs();
    w.ui.forgetBoxes();
    w.form.show();
    // Shortcuts belong to the active window, so a key sent before activation could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // The File menu has not been opened since: the key itself must run the rule.
    QTest::keySequence(&w.form, keys);
    QCOMPARE(int(DialogsOf(w.ui).size()), dialogs);
    int asked = 0;
    // The comparison adds 1 for a question and 0 for another kind of box, so messages shown along
    // the way do not count.
    for (const ShownBox& box : BoxesOf(w.ui)) asked += box.kind == ShownBox::Question;
    QCOMPARE(asked, questions);
    QVERIFY(FailuresOf(w.ui).empty());
    // Even where the key did nothing, the rule has run, so the items now match the recorded path.
    QCOMPARE(action(w.form, "SaveGCFas")->isEnabled(), pathRecorded);
    QCOMPARE(action(w.form, "Open1")->isEnabled(), !pathRecorded);
}

void MainWindowTest::keyboardFocusStartsInTheListAndTabsToTheButtons() {
    WindowFixture w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // The cast gives both sides the type QWidget*, which QCOMPARE needs to compare them.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.list()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.form.findChild<QWidget*>("Button1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.form.findChild<QWidget*>("Button2"));
}

namespace {
// Opens a menu of the bar with the mouse and closes it with Escape, as a
// user who looked and changed their mind.
void lookIntoMenu(TForm1& form, const char* name) {
    // The checks in this helper return from the helper only. If one fails, the test is marked as
    // failed but its remaining steps still run.
    auto* menu = form.findChild<QMenu*>(QString::fromLatin1(name));
    QMenuBar* bar = form.menuBar();
    // A menu bar draws its titles itself and has no child widget for each, so the click is aimed
    // at the middle of the area it reports for the menu's action.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // QTRY_VERIFY keeps the event loop running while it waits, which gives the menu time to
    // appear.
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}
}  // namespace

void MainWindowTest::shortcutsWorkAfterAMenuWasShownAndClosed_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("skinOpen");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("dialogs");    // file and folder dialogs the key opened
    QTest::addColumn<int>("questions");  // questions the key asked
    QTest::addColumn<int>("unsaved");    // replacements unsaved afterwards (one before)
    // This row has no skin open, so its last number is not compared.
    QTest::newRow("File, Ctrl+O") << "File1" << false << QKeySequence("Ctrl+O") << 1 << 0 << 0;
    QTest::newRow("File, Ctrl+S") << "File1" << true << QKeySequence("Ctrl+S") << 1 << 0 << 1;
    QTest::newRow("File, Ctrl+E") << "File1" << true << QKeySequence("Ctrl+E") << 0 << 1 << 1;
    QTest::newRow("File, Ctrl+I") << "File1" << true << QKeySequence("Ctrl+I") << 1 << 0 << 1;
    QTest::newRow("File, Ctrl+X") << "File1" << true << QKeySequence("Ctrl+X") << 0 << 1 << 1;
    // The one replacement is undone, so the unsaved count goes from 1 to 0. The next row redoes it
    // and ends at 1 again.
    QTest::newRow("Edit, Ctrl+Z") << "Edit1" << true << QKeySequence("Ctrl+Z") << 0 << 0 << 0;
    // One key sequence can hold several key presses; this one has a count of 2, and the test sends
    // them one after the other.
    QTest::newRow("Edit, Ctrl+Z Ctrl+Y") << "Edit1" << true << QKeySequence("Ctrl+Z, Ctrl+Y") << 0 << 0 << 1;
}

void MainWindowTest::shortcutsWorkAfterAMenuWasShownAndClosed() {
    QFETCH(QString, menu);
    QFETCH(bool, skinOpen);
    QFETCH(QKeySequence, keys);
    QFETCH(int, dialogs);
    QFETCH(int, questions);
    QFETCH(int, unsaved);
    WindowFixture w;
    if (skinOpen) {
        w.open(SkinOfPictures(2));
        // The answer must be queued before the click, since the dialog opened by the button takes
        // it from there.
        w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(4, 4))));
        w.form.Button2Click();  // one replacement to lose, undo and redo
        QCOMPARE(w.form.manager().unsavedReplacements(), 1);
    }
    w.ui.forgetDialogs();
    w.ui.forgetBoxes();
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    lookIntoMenu(w.form, qPrintable(menu));
    // Every key goes where the user's would: to the widget with the focus.
    for (int i = 0; i < keys.count(); ++i) {
        // The focus is looked up again for each key, as the one before may have moved it. If no
        // widget has it, the key goes to the window.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w.form;
        QTest::keyClick(focus, Qt::Key(keys[i].key()), keys[i].keyboardModifiers());
    }
    QCOMPARE(int(DialogsOf(w.ui).size()), dialogs);
    int asked = 0;
    for (const ShownBox& box : BoxesOf(w.ui)) asked += box.kind == ShownBox::Question;
    QCOMPARE(asked, questions);
    QVERIFY(FailuresOf(w.ui).empty());
    if (skinOpen) QCOMPARE(w.form.manager().unsavedReplacements(), unsaved);
}

void MainWindowTest::altAndAMenusLetterOpensIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "File1";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "Edit1";
    QTest::newRow("Alt+V") << int(Qt::Key_V) << "View1";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "N4";
}

void MainWindowTest::altAndAMenusLetterOpensIt() {
    QFETCH(int, key);
    QFETCH(QString, menu);
    WindowFixture w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // The focus widget is not null here, because an active window starts with the focus in its
    // list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    auto* opened = w.form.findChild<QMenu*>(menu);
    QTRY_VERIFY(opened->isVisible());
    // An open popup takes the keyboard and mouse, so it is closed before the fixture is destroyed.
    opened->hide();
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
