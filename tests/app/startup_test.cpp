// The window's command line, and the skin named on it: opened through the Open
// command's own path once the event loop runs, without the Open dialog.
#include <QAction>
#include <QDir>
#include <QTest>

#include "startup.h"
#include "window/startup.h"
#include "window_fixture.h"

namespace {
const QString kTooMany = "Skin includes more than 4096 pictures.\nPlease, mail to developer.";

// What a user sees of the window after a skin was opened.
struct WindowState {
    std::vector<ShownBox> boxes;
    QStringList labels;
    QStringList names;
    // -1 when no row is current, as after a skin that loaded nothing.
    int currentRow;
    int progress;
    bool openEnabled;
    bool saveEnabled;
    // The path held by the document; the tests expect it empty when the skin was refused.
    QString recordedPath;
};

// File1Click runs before the two actions are read, so both windows of a comparison are looked at
// after the same step.
WindowState stateOf(WindowFixture& w) {
    w.form.File1Click();
    QStringList labels;
    for (const char* name : {"Label14", "Label12", "Label11", "Label4", "Label5", "Label6"}) labels << w.text(name);
    // The values are matched to WindowState by position alone. Swapping the two bools, or two
    // neighbouring lists, would still compile.
    return {BoxesOf(w.ui),
            labels,
            w.names(),
            w.list()->currentRow(),
            w.progress()->value(),
            w.form.findChild<QAction*>("Open1")->isEnabled(),
            w.form.findChild<QAction*>("SaveGCFas")->isEnabled(),
            QString::fromStdString(w.form.manager().document().path())};
}

// A failed check returns from this helper only, not from the test that called it, so the caller
// has to compare the boxes itself afterwards.
void openAtStartupAndWait(WindowFixture& w, const QString& path) {
    w.form.show();
    OpenAtStartup(w.form, path.toStdString());
    // Nothing happens before the event loop runs.
    QVERIFY(BoxesOf(w.ui).empty());
    // The macro runs the event loop while it polls, which is what lets the postponed open take
    // place. The first box of whatever kind ends the wait.
    QTRY_VERIFY(!BoxesOf(w.ui).empty());
}
}  // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once for each row added
// there.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void skinOpensAsThroughTheOpenDialog_data();
    void skinOpensAsThroughTheOpenDialog();
    void relativeNameIsTakenFromTheCurrentFolder();
};

void StartupTest::arguments_data() {
    QTest::addColumn<QStringList>("args");  // after the program name
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QString>("skin");  // empty: none
    QTest::addColumn<bool>("error");
    QTest::newRow("nothing") << QStringList{} << false << false << "" << false;
    QTest::newRow("a skin") << QStringList{"night.gcf"} << false << false << "night.gcf" << false;
    QTest::newRow("--version") << QStringList{"--version"} << true << false << "" << false;
    // Here the parser gets Qt's own options unstripped: "-platform" is an error, "offscreen" is
    // then taken as the skin, and "--version" is still recognised. An error therefore doesn't end
    // the parsing.
    QTest::newRow("--version after Qt's options")
        << QStringList{"-platform", "offscreen", "--version"} << true << false << "offscreen" << true;
    QTest::newRow("--help") << QStringList{"--help"} << false << true << "" << false;
    // Options count after a name too, and the name is kept beside the help flag.
    QTest::newRow("-h with a skin") << QStringList{"night.gcf", "-h"} << false << true << "night.gcf" << false;
    QTest::newRow("unknown option") << QStringList{"--colour"} << false << false << "" << true;
    // The second name is the error; the first stays in the result.
    QTest::newRow("two skins") << QStringList{"a.gcf", "b.gcf"} << false << false << "a.gcf" << true;
    QTest::newRow("empty name") << QStringList{""} << false << false << "" << true;
    // After "--" the text "--version" is a plain name, so the version flag stays off.
    QTest::newRow("-- ends the options") << QStringList{"--", "--version"} << false << false << "--version" << false;
    QTest::newRow("a lone dash is a name") << QStringList{"-"} << false << false << "-" << false;
}

void StartupTest::arguments() {
    QFETCH(QStringList, args);
    QFETCH(bool, version);
    QFETCH(bool, help);
    QFETCH(QString, skin);
    QFETCH(bool, error);
    std::vector<std::string> line;
    for (const QString& arg : args) line.push_back(arg.toStdString());
    const window::StartupArguments parsed = window::ParseStartupArguments(line);
    QCOMPARE(parsed.version, version);
    QCOMPARE(parsed.help, help);
    // No skin and an empty skin name both compare as empty here; the rows "nothing" and "empty
    // name" are told apart by the error column.
    QCOMPARE(QString::fromStdString(parsed.skin.value_or(std::string())), skin);
    // Only the presence of an error is checked, not its wording.
    QCOMPARE(!parsed.error.empty(), error);
}

void StartupTest::skinOpensAsThroughTheOpenDialog_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("currentRow");
    QTest::newRow("missing file") << "missing"
                                  << "Can't open file!"
                                  << "Error" << -1;
    QTest::newRow("sound skin") << "sound"
                                << "Done. File was opened!"
                                << "Info" << 0;
    QTest::newRow("4097 pictures") << "too many" << kTooMany << "Error" << -1;
}

// Opens the same bytes in two windows, once through the Open dialog and once at startup, and
// expects the same visible result. Each fixture has its own folder, so the recorded path is
// checked against the startup window's path and not against the other window's.
void StartupTest::skinOpensAsThroughTheOpenDialog() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(int, currentRow);
    testsupport::BuiltSkin skin;
    if (kind == "sound") {
        skin = SkinOfPictures(3, 2);
    } else if (kind == "too many") {
        // Only the count field says 4097, one more than the message allows. No picture is added,
        // so the refusal has to come from the field itself.
        testsupport::SkinBuilder builder;
        skin = builder.objects(1).pictureCountField(4097).build();
    }
    // For "missing" the path is returned without writing a file, so the open fails on a name that
    // doesn't exist.
    const auto place = [&](WindowFixture& w) {
        return kind == "missing" ? w.path("night.gcf") : w.writeFile("night.gcf", skin.bytes);
    };

    WindowFixture byDialog;
    byDialog.openPath(place(byDialog));
    WindowFixture atStartup;
    const QString path = place(atStartup);
    openAtStartupAndWait(atStartup, path);

    QVERIFY(DialogsOf(atStartup.ui).empty());
    QCOMPARE(atStartup.ui.unanswered, 0);
    const std::vector<ShownBox> expected = {{ShownBox::Message, message, caption}};
    QCOMPARE(BoxesOf(atStartup.ui), expected);

    const WindowState got = stateOf(atStartup);
    const WindowState want = stateOf(byDialog);
    QCOMPARE(got.boxes, want.boxes);
    QCOMPARE(got.labels, want.labels);
    QCOMPARE(got.names, want.names);
    // The table's value is checked as well as the other window's: if both ways of opening went
    // wrong alike, comparing them with each other would show nothing.
    QCOMPARE(got.currentRow, currentRow);
    QCOMPARE(got.currentRow, want.currentRow);
    QCOMPARE(got.progress, want.progress);
    // A skin that loaded is recorded: Open is off, Save as on; one that loaded
    // nothing leaves the window as before.
    const bool loaded = kind == "sound";
    QCOMPARE(got.recordedPath, loaded ? path : QString());
    QCOMPARE(got.openEnabled, !loaded);
    QCOMPARE(got.saveEnabled, loaded);
    QCOMPARE(got.openEnabled, want.openEnabled);
    QCOMPARE(got.saveEnabled, want.saveEnabled);
    // Row 0 is picture 0 of SkinOfPictures, which is (0 + 2) x (0 + 3) pixels.
    if (kind == "sound") QCOMPARE(atStartup.text("Label6"), QString("2 x 3"));
}

void StartupTest::relativeNameIsTakenFromTheCurrentFolder() {
    WindowFixture w;
    const QString absolute = w.writeFile("night.gcf", SkinOfPictures(1).bytes);
    // The current folder belongs to the whole process, so it is remembered and put back for the
    // code that runs later.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QString::fromStdString(w.dir.path().string())));
    OpenAtStartup(w.form, "night.gcf");
    // The name is resolved when given, not when the event loop gets to it.
    QVERIFY(QDir::setCurrent(before));
    QTRY_VERIFY(!BoxesOf(w.ui).empty());
    const std::vector<ShownBox> expected = {{ShownBox::Message, "Done. File was opened!", "Info"}};
    QCOMPARE(BoxesOf(w.ui), expected);
    // The document must hold the full path, though only "night.gcf" was passed in.
    QCOMPARE(QString::fromStdString(w.form.manager().document().path()), absolute);
}

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
