// The real message boxes: caption, icon, buttons and owner of each kind.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "user_interaction.h"

namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

// Once the box is up, notes what it shows and presses one of its buttons.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->windowTitle(),     box->text(),         box->icon(),
                box->standardButtons(), box->parentWidget(), box->windowModality()};
        box->button(press)->click();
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

private:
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
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.owner, &owner_);
}

void MessageBoxesTest::questionHasYesAndNoAndReportsTheAnswer_data() {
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
    QCOMPARE(dialogs.askYesNo("Are you sure?\nDestination folder: /a/b", "Extract All Files", icon), answer);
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

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
