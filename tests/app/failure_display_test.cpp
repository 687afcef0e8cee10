// The window's one exception boundary and its full-stop rule.
#include <QTest>
#include <stdexcept>

#include "shown_records.h"
#include "skin/failure.h"
#include "window/failure_display.h"

// Checks how a failure that escapes a command reaches the user. window::Guarded runs the command
// and turns whatever it throws into one failure box, while window::WithFullStop decides whether a
// message gets a final full stop. ScriptedDialogs records the boxes, so the tests read back their
// kind, text and caption through BoxesOf.
class FailureDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void fullStop_data();
    void fullStop();
    void guardedShowsTheFailureAndCarriesOn();
    void guardedShowsNothingWhenTheCommandSucceeds();
};

void FailureDisplayTest::fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "Stream read error"
                            << "Stream read error.";
    QTest::newRow("digit") << "Cannot open file img7"
                           << "Cannot open file img7.";
    // The rows follow the code of the last character against that of the full stop, 0x2E: a higher
    // one gets a stop, an equal or lower one does not. The slash is 0x2F and the hyphen 0x2D, so
    // those two rows pin the limit from both sides.
    QTest::newRow("slash, just above the full stop") << "Cannot create file /tmp/"
                                                     << "Cannot create file /tmp/.";
    QTest::newRow("colon") << "Reason:"
                           << "Reason:.";
    // The last byte of this text in UTF-8 is 0xB0. It lies above 0x2E only when read as unsigned;
    // as a signed char it would be negative and the stop would be left out.
    QTest::newRow("Cyrillic letter") << QString::fromUtf8("Ошибка") << QString::fromUtf8("Ошибка.");
    // There is no last character to judge, so nothing is added.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation mark") << "Failed!"
                                      << "Failed!";
    QTest::newRow("closing parenthesis") << "List index out of bounds (-1)"
                                         << "List index out of bounds (-1)";
    QTest::newRow("blank") << "Trailing "
                           << "Trailing ";
    QTest::newRow("hyphen, just below the full stop") << "dash-"
                                                      << "dash-";
    QTest::newRow("comma") << "a, b,"
                           << "a, b,";
    QTest::newRow("line break") << "two lines\n"
                                << "two lines\n";
}

void FailureDisplayTest::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(window::WithFullStop(message.toStdString())), shown);
}

void FailureDisplayTest::guardedShowsTheFailureAndCarriesOn() {
    ScriptedDialogs ui;
    bool after = false;
    window::Guarded(ui, [&] {
        throw skin::readError();
        after = true;  // the command stops at the point of failure
    });
    window::Guarded(ui, [] { throw std::runtime_error("Out of memory"); });
    // An int is no std::exception and carries no message, so the box falls back to a fixed text.
    window::Guarded(ui, [] { throw 42; });
    QVERIFY(!after);
    const std::vector<ShownBox> expected = {
        {.kind = ShownBox::Failure, .text = "Stream read error.", .caption = "ZORM Skin Manager v1.1"},
        {.kind = ShownBox::Failure, .text = "Out of memory.", .caption = "ZORM Skin Manager v1.1"},
        {.kind = ShownBox::Failure, .text = "Unexpected failure.", .caption = "ZORM Skin Manager v1.1"},
    };
    QCOMPARE(BoxesOf(ui), expected);
}

void FailureDisplayTest::guardedShowsNothingWhenTheCommandSucceeds() {
    ScriptedDialogs ui;
    int runs = 0;
    window::Guarded(ui, [&] { ++runs; });
    QCOMPARE(runs, 1);
    QVERIFY(BoxesOf(ui).empty());
}

QTEST_APPLESS_MAIN(FailureDisplayTest)
#include "failure_display_test.moc"
