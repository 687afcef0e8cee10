// The main window at start-up and the File menu's enabling rule, by menu and
// by shortcut keys.
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "window_fixture.h"

namespace {
QAction* action(const TForm1& form, const char* name) {
    return form.findChild<QAction*>(QString::fromLatin1(name));
}
}  // namespace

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
    QCOMPARE(w.form.minimumSize(), w.form.maximumSize());
    const Qt::WindowFlags flags = w.form.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(w.ui.boxes.empty());
}

void MainWindowTest::controlsSitWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("GroupBox3") << "GroupBox3" << QRect(4, 0, 201, 85) << " Skin Information ";
    QTest::newRow("GroupBox_BMP") << "GroupBox_BMP" << QRect(4, 86, 201, 329) << " Pictures List ";
    QTest::newRow("GroupBox_Image") << "GroupBox_Image" << QRect(210, 0, 549, 345) << " Picture ";
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(210, 345, 549, 70) << " Picture Information ";
    QTest::newRow("ListBox1") << "ListBox1" << QRect(8, 16, 185, 305) << "";
    QTest::newRow("Image1") << "Image1" << QRect(8, 16, 532, 320) << "";
    QTest::newRow("ProgressBar") << "ProgressBar" << QRect(4, 418, 755, 17) << "";
    QTest::newRow("Button2") << "Button2" << QRect(375, 16, 165, 20) << "Upload new Picture over this";
    QTest::newRow("Button1") << "Button1" << QRect(375, 40, 165, 20) << "Download this Picture";
    QTest::newRow("Label8") << "Label8" << QRect(8, 20, 0, 0) << "Size (bytes):";
    QTest::newRow("Label9") << "Label9" << QRect(8, 40, 0, 0) << "Object Count:";
    QTest::newRow("Label10") << "Label10" << QRect(8, 60, 0, 0) << "Pictures Count:";
    QTest::newRow("Label14") << "Label14" << QRect(128, 20, 0, 0) << "";
    QTest::newRow("Label11") << "Label11" << QRect(128, 40, 0, 0) << "";
    QTest::newRow("Label12") << "Label12" << QRect(128, 60, 0, 0) << "";
    QTest::newRow("Label1") << "Label1" << QRect(8, 16, 0, 0) << "iD:";
    QTest::newRow("Label2") << "Label2" << QRect(8, 32, 0, 0) << "File Size (bytes):";
    QTest::newRow("Label3") << "Label3" << QRect(8, 48, 0, 0) << "Picture Size:";
    QTest::newRow("Label4") << "Label4" << QRect(88, 16, 0, 0) << "";
    QTest::newRow("Label5") << "Label5" << QRect(88, 32, 0, 0) << "";
    QTest::newRow("Label6") << "Label6" << QRect(88, 48, 0, 0) << "";
}

void MainWindowTest::controlsSitWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    WindowFixture w;
    auto* control = w.form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), place.topLeft());
    if (!place.size().isEmpty()) QCOMPARE(control->size(), place.size());  // labels size to their text
    if (auto* box = qobject_cast<QGroupBox*>(control)) QCOMPARE(box->title(), caption);
    if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
}

void MainWindowTest::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("Open1") << "Open1" << "File" << "Open" << QKeySequence("Ctrl+O");
    QTest::newRow("SaveGCFas") << "SaveGCFas" << "File" << "Save as..." << QKeySequence("Ctrl+S");
    QTest::newRow("ExtractAllBMP") << "ExtractAllBMP" << "File" << "Extract All Images" << QKeySequence("Ctrl+E");
    QTest::newRow("N3") << "N3" << "File" << "Exit" << QKeySequence("Ctrl+X");
    QTest::newRow("N5") << "N5" << "Help" << "About" << QKeySequence("F1");
}

void MainWindowTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    WindowFixture w;
    QAction* item = w.form.findChild<QAction*>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QVERIFY(!item->icon().isNull());
    auto* owner = qobject_cast<QMenu*>(item->associatedObjects().value(0));
    QVERIFY(owner);
    QCOMPARE(owner->title(), menu);

    // The menu bar holds File, View (an addition) and Help; File has a
    // separator before Exit, and the round-trip items follow below another
    // separator.
    const QList<QAction*> bar = w.form.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QString("File"));
    QCOMPARE(bar[1]->text(), QString("View"));
    QCOMPARE(bar[2]->text(), QString("Help"));
    const QList<QAction*> file = bar[0]->menu()->actions();
    QCOMPARE(file.size(), 8);
    QVERIFY(file[3]->isSeparator());
    QCOMPARE(file[4]->objectName(), QString("N3"));
    QVERIFY(file[5]->isSeparator());
}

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
    if (pathRecorded) w.openPath(w.path("missing.gcf"));  // records the path, then "Can't open file!"
    auto* fileMenu = w.form.findChild<QMenu*>("File1");
    w.form.show();
    fileMenu->popup(w.form.mapToGlobal(QPoint(0, 0)));  // opening the menu activates "File"
    fileMenu->hide();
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
    QTest::newRow("no path: Ctrl+S does nothing") << false << false << QKeySequence("Ctrl+S") << 0 << 0;
    QTest::newRow("no path: Ctrl+E does nothing") << false << false << QKeySequence("Ctrl+E") << 0 << 0;
    QTest::newRow("no path: Ctrl+O opens") << false << false << QKeySequence("Ctrl+O") << 1 << 0;
    QTest::newRow("path: Ctrl+O does nothing") << false << true << QKeySequence("Ctrl+O") << 0 << 0;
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
    w.ui.dialogs.clear();
    w.ui.boxes.clear();
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // The File menu has not been opened since: the key itself must run the rule.
    QTest::keySequence(&w.form, keys);
    QCOMPARE(int(w.ui.dialogs.size()), dialogs);
    int asked = 0;
    for (const ShownBox& box : w.ui.boxes) asked += box.kind == ShownBox::Question;
    QCOMPARE(asked, questions);
    QVERIFY(w.ui.failures().empty());
    QCOMPARE(action(w.form, "SaveGCFas")->isEnabled(), pathRecorded);
    QCOMPARE(action(w.form, "Open1")->isEnabled(), !pathRecorded);
}

void MainWindowTest::keyboardFocusStartsInTheListAndTabsToTheButtons() {
    WindowFixture w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.list()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.form.findChild<QWidget*>("Button1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.form.findChild<QWidget*>("Button2"));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
