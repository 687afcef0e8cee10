// The real message boxes: caption, icon, buttons and owner of each kind.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "user_interaction.h"

namespace {

// Shows real message boxes through QtUserInteraction and records what each one displayed. The
// calls block until their box closes, so a test first arms a zero-delay timer; it fires in the
// box's own event loop, copies the box's properties into a SeenBox and then presses a button or
// Enter. That releases the call, and the test compares the record with what it asked for. Arming
// must come before the call, or nothing would close the box.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Notes what a box shows.
SeenBox seenOf(QMessageBox& box) {
    // Null when the box names no default button; it is then recorded as NoButton.
    QPushButton* byDefault = box.defaultButton();
    // The values fill SeenBox in the order of its fields. Caption and text have the same type, so
    // swapping them would still compile.
    return {box.windowTitle(),  box.text(),
            box.icon(),         box.standardButtons(),
            box.parentWidget(), box.windowModality(),
            box.textFormat(),   byDefault ? box.standardButton(byDefault) : QMessageBox::NoButton};
}

// Once the box is up, notes what it shows and presses one of its buttons.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    // The record is captured by reference, which holds because the caller's local outlives the
    // blocking call that runs this timer.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without an active box the record keeps its initial values, and the comparisons in the
        // test then fail.
        if (!box) return;
        // Noted before the click, because the click ends the box and its owner may destroy it.
        seen = seenOf(*box);
        // The button must be one the box really has; button() gives null for others.
        box->button(press)->click();
    });
}

// Once the box is up, notes what it shows and presses Enter.
void pressEnterInNextBox(SeenBox& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = seenOf(*box);
        // The key goes to the dialog and not to a button, so it is the dialog that picks its
        // default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
}

}  // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void messageHasOkOnlyAndNoIcon();
    void questionHasYesAndNoAndReportsTheAnswer_data();
    void questionHasYesAndNoAndReportsTheAnswer();
    void failureHasTheTitleTheStopIconAndOk();
    void enterGivesTheQuestionsDefaultAnswer_data();
    void enterGivesTheQuestionsDefaultAnswer();
    void everyBoxShowsItsTextAsGiven();

private:
    // One owner serves all tests. It is never shown; it only has to be found again as the parent
    // of each box.
    QWidget owner_;
};

void MessageBoxesTest::messageHasOkOnlyAndNoIcon() {
    QtUserInteraction dialogs;
    dialogs.setOwner(&owner_);
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    dialogs.message("File was saved!\n/tmp/x.gcf", "Info");
    QCOMPARE(seen.caption, QString("Info"));
    QCOMPARE(seen.text, QString("File was saved!\n/tmp/x.gcf"));
    // NoIcon is also the value an unfilled record starts with, so it is the caption and text above
    // that prove a box was seen.
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.owner, &owner_);
}

void MessageBoxesTest::questionHasYesAndNoAndReportsTheAnswer_data() {
    // The buttons and icons travel through the table as int and are cast back in the test.
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<window::QuestionIcon>("icon");
    QTest::addColumn<int>("shownIcon");
    QTest::newRow("Yes, no icon") << int(QMessageBox::Yes) << true << window::QuestionIcon::None
                                  << int(QMessageBox::NoIcon);
    QTest::newRow("No, no icon") << int(QMessageBox::No) << false << window::QuestionIcon::None
                                 << int(QMessageBox::NoIcon);
    QTest::newRow("Yes, question icon") << int(QMessageBox::Yes) << true << window::QuestionIcon::Question
                                        << int(QMessageBox::Question);
    QTest::newRow("No, question icon") << int(QMessageBox::No) << false << window::QuestionIcon::Question
                                       << int(QMessageBox::Question);
}

void MessageBoxesTest::questionHasYesAndNoAndReportsTheAnswer() {
    QFETCH(int, press);
    QFETCH(bool, answer);
    QFETCH(window::QuestionIcon, icon);
    QFETCH(int, shownIcon);
    QtUserInteraction dialogs;
    dialogs.setOwner(&owner_);
    SeenBox seen;
    answerNextBox(seen, QMessageBox::StandardButton(press));
    // The default answer is Yes in every row, so the rows that press No show that the result
    // follows the pressed button and not the default.
    QCOMPARE(
        dialogs.askYesNo("Are you sure?\nDestination folder: /a/b", "Extract All Files", icon, window::Answer::Yes),
        answer);
    QCOMPARE(seen.caption, QString("Extract All Files"));
    QCOMPARE(seen.icon, QMessageBox::Icon(shownIcon));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.owner, &owner_);
}

void MessageBoxesTest::failureHasTheTitleTheStopIconAndOk() {
    QtUserInteraction dialogs;
    dialogs.setOwner(&owner_);
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    dialogs.showFailure("Stream read error.");
    QCOMPARE(seen.caption, QString("ZORM Skin Manager v1.1"));
    QCOMPARE(seen.text, QString("Stream read error."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The box holds every window of the application while it is shown.
    QCOMPARE(seen.modality, Qt::ApplicationModal);
}

void MessageBoxesTest::enterGivesTheQuestionsDefaultAnswer_data() {
    QTest::addColumn<window::Answer>("byDefault");
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("Yes (the extraction)") << window::Answer::Yes << int(QMessageBox::Yes);
    QTest::newRow("No (the exit question)") << window::Answer::No << int(QMessageBox::No);
}

void MessageBoxesTest::enterGivesTheQuestionsDefaultAnswer() {
    QFETCH(window::Answer, byDefault);
    QFETCH(int, defaultButton);
    QtUserInteraction dialogs;
    dialogs.setOwner(&owner_);
    SeenBox seen;
    pressEnterInNextBox(seen);
    const bool answer =
        dialogs.askYesNo("Exit anyway?", "ZORM Skin Manager v1.1", window::QuestionIcon::Question, byDefault);
    QCOMPARE(seen.defaultButton, QMessageBox::StandardButton(defaultButton));
    // With Yes as default Enter must give true, with No it must give false, so each row also fixes
    // the direction of the answer.
    QCOMPARE(answer, byDefault == window::Answer::Yes);
}

void MessageBoxesTest::everyBoxShowsItsTextAsGiven() {
    // A folder named like markup is shown as it is named, not in bold.
    const std::string text = "All pictures were saved in folder: skins/<b>night</b>";
    QtUserInteraction dialogs;
    dialogs.setOwner(&owner_);
    // Kind 0 is the message, 1 the question and 2 the failure, so the three calls go through the
    // same two checks.
    for (int kind = 0; kind < 3; ++kind) {
        SeenBox seen;
        // The question has no OK button, so it is closed with No.
        answerNextBox(seen, kind == 1 ? QMessageBox::No : QMessageBox::Ok);
        if (kind == 0) dialogs.message(text, "Info");
        if (kind == 1) dialogs.askYesNo(text, "Info", window::QuestionIcon::None, window::Answer::Yes);
        if (kind == 2) dialogs.showFailure(text);
        QCOMPARE(seen.text, QString::fromStdString(text));
        // text() returns the string unchanged whatever the format, so only this check shows that
        // "<b>" is not drawn as bold. Automatic detection could take it for markup.
        QCOMPARE(seen.format, Qt::PlainText);
    }
}

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
