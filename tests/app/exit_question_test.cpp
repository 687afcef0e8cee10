// Ending the run while replaced pictures are not saved: Exit, Ctrl+X and
// closing the window ask first, and only then.
#include <QAction>
#include <QTest>

#include "window_fixture.h"

namespace {
// Both texts serve twice: as the question expected in the box and, in endingTheRun, as the key to
// the number of unsaved pictures.
const QString kOne = "1 picture was replaced and has not been saved.\nThe replacement will be lost. Exit anyway?";
const QString kTwo = "2 pictures were replaced and have not been saved.\nThe replacements will be lost. Exit anyway?";

void replace(WindowFixture& w, int row, int width, unsigned char seed) {
    w.select(row);
    // The width is part of the file name, so replacements of different widths use different files,
    // while the same width writes the same file again.
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile(QString("r%1.bmp").arg(width), Bmp24(width, 2, seed))));
    w.form.Button2Click();
}

void saveAs(WindowFixture& w, const QString& name) {
    w.ui.fileAnswers.push_back(zorm::PathOf(w.path(name)));
    w.form.SaveGCFasClick();
    // A failed check here only leaves this helper; the calling test runs on to its own checks.
    QCOMPARE(BoxesOf(w.ui).back().caption, QString("Info"));
}
}  // namespace

class ExitQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void endingTheRun_data();
    void endingTheRun();
};

void ExitQuestionTest::endingTheRun_data() {
    QTest::addColumn<QString>("how");       // "exit": File > Exit, "keys": Ctrl+X, "close": the window's close box
    QTest::addColumn<QString>("history");   // what happened to the skin before
    QTest::addColumn<QString>("question");  // empty: none asked
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("ends");
    // Each way of ending the run gets the same five rows; the rows after the loop vary the history
    // and use one way each.
    for (const QString how : {"exit", "keys", "close"}) {
        const QByteArray h = how.toLatin1();
        // The answer is false where no question is expected, so a question asked by mistake would
        // be answered No and the window would stay open.
        QTest::addRow("%s: nothing replaced", h.data()) << how << ""
                                                        << "" << false << true;
        QTest::addRow("%s: nothing replaced, no skin open", h.data()) << how << "no skin"
                                                                      << "" << false << true;
        QTest::addRow("%s: one replaced, Yes", h.data()) << how << "1" << kOne << true << true;
        QTest::addRow("%s: one replaced, No", h.data()) << how << "1" << kOne << false << false;
        QTest::addRow("%s: two replaced, No", h.data()) << how << "1 2" << kTwo << false << false;
    }
    QTest::newRow("the same picture replaced twice counts once") << "exit"
                                                                 << "1 1" << kOne << false << false;
    QTest::newRow("replaced, then saved") << "exit"
                                          << "1 save"
                                          << "" << false << true;
    // Saving settles the first replacement, so only the one made after it is counted and the
    // question is in the singular.
    QTest::newRow("replaced, saved, another replaced") << "exit"
                                                       << "1 save 2" << kOne << false << false;
    QTest::newRow("replaced, saved, the same replaced again") << "close"
                                                              << "1 save 1" << kOne << false << false;
    QTest::newRow("saved, then two replaced") << "keys"
                                              << "save 1 2" << kTwo << true << true;
}

void ExitQuestionTest::endingTheRun() {
    QFETCH(QString, how);
    QFETCH(QString, history);
    QFETCH(QString, question);
    QFETCH(bool, answer);
    QFETCH(bool, ends);
    WindowFixture w;
    if (history != "no skin") {
        w.open(SkinOfPictures(3));
        int saves = 0;
        // An empty history gives no steps. "1 save 1" replaces row 1 with width 5 and seed 1,
        // saves as saved1.gcf, then replaces row 1 again with width 5 and seed 2.
        for (const QString& step : history.split(' ', Qt::SkipEmptyParts)) {
            if (step == "save") saveAs(w, QString("saved%1.gcf").arg(++saves));
            // A replacement after a save brings other bytes than the save wrote.
            else replace(w, step.toInt(), 4 + step.toInt(), static_cast<unsigned char>(saves + 1));
        }
    }
    // The count follows from the question's text: none gives 0, kOne gives 1 and otherwise 2. A
    // new text in the rows needs its case here.
    const int expectedUnsaved = question.isEmpty() ? 0 : question == kOne ? 1 : 2;
    QCOMPARE(w.form.manager().unsavedReplacements(), expectedUnsaved);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // Drops the Info boxes of the saves, so that the comparison below sees only what ending the
    // run shows.
    w.ui.forgetBoxes();
    w.ui.yesNoAnswers.push_back(answer);

    if (how == "exit") w.form.findChild<QAction*>("N3")->trigger();
    else if (how == "keys") QTest::keySequence(&w.form, QKeySequence("Ctrl+X"));
    else w.form.close();

    // Stays empty when no question is due, and the comparison then proves that no box of another
    // kind appeared either.
    std::vector<ShownBox> expected;
    if (!question.isEmpty())
        expected.push_back({ShownBox::Question, question, "ZORM Skin Manager v1.1", window::QuestionIcon::Question});
    QCOMPARE(BoxesOf(w.ui), expected);
    // isVisible stands for the end of the run: the window is hidden when it may end and stays up
    // after No.
    QCOMPARE(w.form.isVisible(), !ends);
    // Answering No changes nothing: the replacements are still there to be saved.
    QCOMPARE(w.form.manager().unsavedReplacements(), expectedUnsaved);
}

QTEST_MAIN(ExitQuestionTest)
#include "exit_question_test.moc"
