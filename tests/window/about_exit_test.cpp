// Help > About, and ending the run: Exit and closing the window ask first
// when replaced pictures would be lost, and only then.
#include <sstream>

#include "case_name.h"
#include "window/texts.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

const std::string kOne = "1 picture was replaced and has not been saved.\nThe replacement will be lost. Exit anyway?";
const std::string kTwo =
    "2 pictures were replaced and have not been saved.\nThe replacements will be lost. Exit anyway?";
const std::string kThree =
    "3 pictures were replaced and have not been saved.\nThe replacements will be lost. Exit anyway?";

enum class How { Exit, Close };

struct ExitCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(ExitCase)
    How how;
    // Steps before: "N" replaces picture N (0-based), "bad" fails to replace
    // picture 0, "save" saves; "none" opens no skin.
    std::string history;
    std::string question;  // empty: none asked
    bool answer;
    bool ends;
};

class EndingTheRun : public WindowTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(EndingTheRun, AsksOnlyWhenReplacementsWouldBeLost) {
    const ExitCase& c = GetParam();
    if (c.history != "none") {
        open(SkinOfPictures(3));
        std::istringstream steps(c.history);
        int saves = 0;
        for (std::string step; steps >> step;) {
            if (step == "save") {
                ui.fileAnswers.push_back(path("saved" + std::to_string(++saves) + ".gcf"));
                manager.SaveGCFasClick();
                ASSERT_EQ(ui.boxes().back().caption, "Info");
            } else if (step == "bad") {
                upload(0, {'n', 'o', 't'}, "bad.bmp");
            } else {
                const int row = std::stoi(step);
                upload(row, Bmp24(4 + row, 2, static_cast<unsigned char>(saves + 1)));
            }
        }
    }
    const int unsaved = c.question.empty() ? 0 : c.question == kOne ? 1 : c.question == kTwo ? 2 : 3;
    EXPECT_EQ(manager.unsavedReplacements(), unsaved);
    forgetShown();
    if (!c.question.empty()) ui.yesNoAnswers.push_back(c.answer);

    if (c.how == How::Exit) {
        manager.N3Click();
        EXPECT_EQ(view.runEnded, c.ends);
    } else {
        EXPECT_EQ(manager.closeRequested(), c.ends);
        EXPECT_FALSE(view.runEnded);  // the window closes itself
    }
    std::vector<Shown> expected;
    // Enter answers No: Yes would lose the replacements.
    if (!c.question.empty())
        expected.push_back(QuestionShown(c.question, kTitle, window::QuestionIcon::Question, window::Answer::No));
    EXPECT_EQ(ui.shown, expected);
    // No changes nothing: the replacements are still there to be saved.
    EXPECT_EQ(manager.unsavedReplacements(), unsaved);
    if (c.ends) {
        // The window closing after the run ended asks nothing again.
        forgetShown();
        EXPECT_TRUE(manager.closeRequested());
        EXPECT_TRUE(ui.shown.empty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Histories, EndingTheRun, ::testing::Values(
    ExitCase{"exit_no_skin", How::Exit, "none", "", false, true},
    ExitCase{"exit_nothing_replaced", How::Exit, "", "", false, true},
    ExitCase{"close_nothing_replaced", How::Close, "", "", false, true},
    ExitCase{"exit_one_yes", How::Exit, "1", kOne, true, true},
    ExitCase{"exit_one_no", How::Exit, "1", kOne, false, false},
    ExitCase{"close_one_yes", How::Close, "1", kOne, true, true},
    ExitCase{"close_two_no", How::Close, "0 2", kTwo, false, false},
    ExitCase{"three_replaced", How::Exit, "0 1 2", kThree, false, false},
    ExitCase{"same_picture_twice_counts_once", How::Exit, "1 1", kOne, false, false},
    ExitCase{"failed_replacement_does_not_count", How::Exit, "bad", "", false, true},
    ExitCase{"replaced_then_saved", How::Exit, "1 save", "", false, true},
    ExitCase{"replaced_saved_another_replaced", How::Exit, "1 save 2", kOne, false, false},
    ExitCase{"replaced_saved_same_replaced_again", How::Close, "1 save 1", kOne, false, false},
    ExitCase{"saved_then_two_replaced", How::Exit, "save 0 2", kTwo, true, true},
    ExitCase{"saved_twice", How::Close, "0 save 1 save", "", false, true}),
    CaseName<ExitCase>);
// clang-format on

TEST(AboutTest, DisablesTheMainWindowUntilOk) {
    WindowFixture w;
    w.view.log.clear();
    w.manager.N5Click();
    EXPECT_FALSE(w.view.mainWindowEnabled);
    EXPECT_TRUE(w.view.aboutShown);
    w.manager.AboutOkClick();
    EXPECT_TRUE(w.view.mainWindowEnabled);
    EXPECT_FALSE(w.view.aboutShown);
    // Shown again, the same way.
    w.manager.N5Click();
    EXPECT_FALSE(w.view.mainWindowEnabled);
    EXPECT_TRUE(w.view.aboutShown);
    // The main window is disabled before About shows, and enabled before it hides.
    EXPECT_EQ(w.view.log, std::vector<std::string>(
                              {"main off", "about shown", "main on", "about hidden", "main off", "about shown"}));
    EXPECT_TRUE(w.ui.shown.empty());
}

}  // namespace
}  // namespace windowtest
