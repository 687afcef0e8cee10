// The Edit menu: Undo and Redo take back and make again each replacement as
// one step (Upload, a drop, an import's Apply, Revert Picture), Revert Picture
// puts back the picture as the skin was opened, and the exit question counts
// only what differs from the last save once undo is taken into account.
#include <filesystem>
#include <sstream>

#include "case_name.h"
#include "skin/utf8_path.h"
#include "window/import_review.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using window::MenuCommand;
using window::ValueLabel;

// These are the items that editMenu() reads back, in the order the expected maps name them.
constexpr MenuCommand kEditItems[] = {MenuCommand::Undo, MenuCommand::Redo, MenuCommand::RevertPicture};

// Wording for a count of one or more: 1 takes the singular text and 2 gives "2 pictures were
// replaced...". For a count of zero no question is due, so the caller compares with an empty
// string instead.
std::string exitQuestion(int unsaved) {
    if (unsaved == 1)
        return "1 picture was replaced and has not been saved.\nThe replacement will be lost. Exit anyway?";
    return std::to_string(unsaved) +
           " pictures were replaced and have not been saved.\nThe replacements will be lost. Exit anyway?";
}

// Turns short action words into calls on the window, so a whole history can be written as one line
// of text. The parameterised tests and the plain EditMenu tests share it.
class EditFixture : public WindowTest {
protected:
    // One user action: "upload0" and "drop1" replace that row's picture,
    // "import02" applies a folder with new pictures for those rows, "select1"
    // selects a row; "undo", "redo", "revert" (Revert Picture) and "save".
    void act(const std::string& action) {
        // Reads one character as a row, so rows are limited to 0 to 9. In "import02" positions 6
        // and 7 give rows 0 and 2.
        const auto rowAt = [&](size_t at) { return action[at] - '0'; };
        if (action == "undo") {
            manager.Undo1Click();
        } else if (action == "redo") {
            manager.Redo1Click();
        } else if (action == "revert") {
            manager.RevertPicture1Click();
        } else if (action == "save") {
            // The answer has to be queued before the command that asks for it. The counter gives
            // every save a file of its own: saved1.gcf, then saved2.gcf.
            ui.fileAnswers.push_back(path("saved" + std::to_string(++saves_) + ".gcf"));
            manager.SaveGCFasClick();
        } else if (action.starts_with("select")) {
            select(rowAt(6));
        } else if (action.starts_with("upload")) {
            // The fresh seed matters in "upload0 upload0": the second upload brings other pixels,
            // so it is a real change and takes an undo of its own.
            upload(rowAt(6), Bmp24(5, 2, nextSeed()));
        } else if (action.starts_with("drop")) {
            // dropFiles is given no row, so the target is chosen by selecting it first.
            select(rowAt(4));
            const std::string file = write("drop.bmp", Bmp24(6, 3, nextSeed()));
            ui.yesNoAnswers.push_back(true);
            manager.dropFiles({file}, true);
        } else if (action.starts_with("import")) {
            const std::filesystem::path folder = skin::PathFromUtf8(path("night"));
            // Files left by an earlier import in the same test would otherwise be applied again,
            // for rows this action does not name.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directory(folder);
            for (size_t at = 6; at < action.size(); ++at) {
                // The stored size, new pixels: a plain replacement for the plan.
                const int row = rowAt(at);
                // File names count from 1 and rows from 0: row 0 gives Img-1.bmp at 2 x 3, row 2
                // gives Img-3.bmp at 4 x 5.
                write("night/Img-" + std::to_string(row + 1) + ".bmp", Bmp24(row + 2, row + 3, nextSeed()));
            }
            ui.folderAnswers.push_back(path("night"));
            ui.importScript = [](window::ImportReview&) { return true; };
            manager.ImportFolderClick();
        } else {
            // FAIL() returns from the function it stands in, which is why act() has to return
            // void.
            FAIL() << "unknown action " << action;
        }
    }

    // Exit, answered No when a question comes: the question asked, or empty
    // when the run ended without one.
    std::string exitAsked(bool expectQuestion) {
        // Clears earlier boxes, so that what is found below can come from this exit alone.
        forgetShown();
        view.runEnded = false;
        // Queued only when a question is due; an answer nobody asks for could be left for a later
        // question.
        if (expectQuestion) ui.yesNoAnswers.push_back(false);
        manager.N3Click();
        const std::vector<Shown> boxes = ui.boxes();
        // Without a question the run must have ended, and with one, answered No, it must not have.
        // Checking both here lets the caller compare just the text.
        EXPECT_EQ(view.runEnded, boxes.empty());
        view.runEnded = false;
        return boxes.empty() ? std::string() : boxes.front().text;
    }

    // Edit1Click applies the menu's rule; without it the view would still hold the states of the
    // last activation.
    std::map<MenuCommand, bool> editMenu() {
        manager.Edit1Click();
        std::map<MenuCommand, bool> items;
        for (const MenuCommand item : kEditItems) items[item] = view.enabled(item);
        return items;
    }

    // Starts at 50 and counts up, so successive pictures of one test differ in their pixels.
    unsigned char nextSeed() { return seed_++; }

    int saves_ = 0;
    unsigned char seed_ = 50;
};

struct HistoryCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(HistoryCase)
    std::string actions;
    // The test checks the length against the actions both ways, so a missing or a surplus count
    // fails the case.
    std::vector<int> unsaved;  // after each action
};

class EditHistory : public EditFixture, public ::testing::WithParamInterface<HistoryCase> {};

// After each action the count and the exit question must agree with the case. In "upload0 save
// undo redo" the counts are 1, 0, 1, 0: undoing after the save makes the picture differ from the
// saved one, and redoing makes it match again. In "import02 select2 revert undo undo" the revert
// lowers 2 to 1, the first undo restores 2, and the second takes back both pictures of the import
// at once.
TEST_P(EditHistory, ExitQuestionCountsWhatUndoLeavesUnsaved) {
    const HistoryCase& c = GetParam();
    open(SkinOfPictures(3));
    std::istringstream actions(c.actions);
    size_t done = 0;
    for (std::string action; actions >> action; ++done) {
        SCOPED_TRACE("after " + action);
        act(action);
        // Has to come before exitAsked(), which forgets the boxes shown so far.
        ASSERT_EQ(ui.failures(), std::vector<Shown>{});
        // Guards the index on the next line when a case lists more actions than counts.
        ASSERT_LT(done, c.unsaved.size());
        const int unsaved = c.unsaved[done];
        EXPECT_EQ(manager.unsavedReplacements(), unsaved);
        // Asking to exit does not disturb the history: the question is answered No, and an exit
        // that goes through is merely recorded by the view, so the next action continues on the
        // same window.
        EXPECT_EQ(exitAsked(unsaved > 0), unsaved > 0 ? exitQuestion(unsaved) : "");
    }
    // Catches the opposite mistake, a case with more counts than actions.
    EXPECT_EQ(done, c.unsaved.size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, EditHistory, ::testing::Values(
    HistoryCase{"upload", "upload0 undo redo undo", {1, 0, 1, 0}},
    HistoryCase{"drop", "drop1 undo redo", {1, 0, 1}},
    HistoryCase{"import_is_one_step", "import02 undo redo", {2, 0, 2}},
    HistoryCase{"every_kind_undone_in_turn", "upload0 drop1 import02 undo undo undo redo redo redo",
                {1, 2, 3, 2, 1, 0, 1, 2, 3}},
    HistoryCase{"import_over_an_upload", "upload0 import02 undo", {1, 2, 1}},
    HistoryCase{"same_picture_twice", "upload0 upload0 undo undo", {1, 1, 1, 0}},
    HistoryCase{"saved_then_undone", "upload0 save undo redo", {1, 0, 1, 0}},
    HistoryCase{"undone_then_saved", "drop1 upload2 undo save redo undo", {1, 2, 1, 0, 1, 0}},
    HistoryCase{"new_step_drops_redo", "upload0 undo drop1 redo", {1, 0, 1, 1}},
    HistoryCase{"nothing_to_undo", "undo redo", {0, 0}},
    HistoryCase{"revert", "upload0 revert undo redo", {1, 0, 1, 0}},
    HistoryCase{"revert_after_a_save", "upload0 save revert undo", {1, 0, 1, 0}},
    HistoryCase{"revert_of_one_picture_of_an_import", "import02 select2 revert undo undo", {2, 2, 1, 2, 0}}),
    CaseName<HistoryCase>);
// clang-format on

using EditMenu = EditFixture;

TEST_F(EditMenu, UndoAndRedoShowThePictureTheyChangeAsAReplacementDoes) {
    open(SkinOfPictures(3));
    // Held by value, because the upload and the undo below change the row's entry.
    const skin::PictureEntry opened = entry(0);
    const std::string id = skin::FormatPictureId(opened.identifier);
    upload(0, Bmp24(9, 4, 60));
    const skin::PictureEntry replaced = entry(0);
    select(2);  // the step's picture is not the one shown
    forgetShown();
    // Setting up has selected and replaced pictures too; the logs must start empty for the undo's
    // own calls to be counted.
    view.log.clear();
    view.overviewPicturesChanged.clear();

    manager.Undo1Click();
    EXPECT_EQ(view.selectedRow, 0);
    EXPECT_EQ(manager.selectedPicture(), 0);
    EXPECT_EQ(entry(0).picture.layout(), opened.picture.layout());
    EXPECT_FALSE(entry(0).replaced);
    EXPECT_EQ(view.picture.toRgb32(), opened.picture.toRgb32());
    // The record length also covers the four bytes of width and height, which the label leaves
    // out.
    EXPECT_EQ(view.pictureLabels(),
              std::vector<std::string>({id, std::to_string(opened.recordLength - 4) + kByteWord, "2 x 3"}));
    // Selected without the list reporting it back, the overview told of the picture.
    EXPECT_EQ(view.calls("select"), std::vector<std::string>({"select 0"}));
    EXPECT_EQ(view.overviewPicturesChanged, std::vector<int>({0}));

    // Emptied again so that the redo is judged apart from the undo. Row 0 is selected by now, so
    // no further select call is expected.
    view.log.clear();
    view.overviewPicturesChanged.clear();
    manager.Redo1Click();
    EXPECT_EQ(view.calls("select"), std::vector<std::string>{});  // shown already
    EXPECT_EQ(entry(0).picture.layout(), replaced.picture.layout());
    EXPECT_TRUE(entry(0).replaced);
    EXPECT_EQ(view.picture.toRgb32(), replaced.picture.toRgb32());
    EXPECT_EQ(view.pictureLabels(),
              std::vector<std::string>({id, std::to_string(replaced.recordLength - 4) + kByteWord, "9 x 4"}));
    EXPECT_EQ(view.overviewPicturesChanged, std::vector<int>({0}));
    EXPECT_TRUE(ui.shown.empty());
}

// The import changes rows 0 and 2 while row 2 is selected. Undoing it must refresh row 2 where it
// stands instead of moving to row 0, the first picture of the step.
TEST_F(EditMenu, UndoingAnImportKeepsTheSelectedPictureWhenTheStepChangedIt) {
    open(SkinOfPictures(3));
    select(2);
    act("import02");
    // The import has already replaced row 2, so its original state is taken from the document's
    // opened entry and not from entry(2).
    const skin::PictureEntry opened2 = manager.document().openedEntry(2);
    view.log.clear();
    view.overviewPicturesChanged.clear();

    manager.Undo1Click();
    EXPECT_EQ(view.calls("select"), std::vector<std::string>{});
    EXPECT_EQ(manager.selectedPicture(), 2);
    EXPECT_EQ(view.picture.toRgb32(), opened2.picture.toRgb32());
    EXPECT_EQ(view.label(ValueLabel::PictureLength), std::to_string(opened2.recordLength - 4) + kByteWord);
    // One step, yet the overview hears of both pictures, once each.
    EXPECT_EQ(view.overviewPicturesChanged, std::vector<int>({0, 2}));
    EXPECT_FALSE(entry(0).replaced);
    EXPECT_FALSE(entry(2).replaced);
}

// Undo and Redo depend on the history of the whole skin, Revert Picture on the selected picture
// alone. The test walks through both, so each expectation rests on the steps before it.
TEST_F(EditMenu, RuleFollowsTheHistoryAndTheSelectedPicture) {
    using Items = std::map<MenuCommand, bool>;
    const auto items = [](bool undo, bool redo, bool revert) {
        return Items{{MenuCommand::Undo, undo}, {MenuCommand::Redo, redo}, {MenuCommand::RevertPicture, revert}};
    };
    EXPECT_EQ(editMenu(), items(false, false, false));  // no skin
    open(SkinOfPictures(3));
    EXPECT_EQ(editMenu(), items(false, false, false));
    upload(0, Bmp24(5, 5, 70));
    EXPECT_EQ(editMenu(), items(true, false, true));
    select(1);
    EXPECT_EQ(editMenu(), items(true, false, false));  // Img-2 is as opened
    manager.Undo1Click();                              // selects Img-1, as opened again
    EXPECT_EQ(editMenu(), items(false, true, false));
    manager.Redo1Click();
    EXPECT_EQ(editMenu(), items(true, false, true));
    // A revert is itself a step: Undo stays enabled, while Revert goes off because Img-1 is as
    // opened again.
    manager.RevertPicture1Click();
    EXPECT_EQ(editMenu(), items(true, false, false));
    // Uploading the opened bytes from a file of their own: nothing left to revert.
    upload(1, Bmp24(5, 5, 71));
    // Same size and seed as the picture the skin was built with for row 1, so the bytes match. The
    // upload still counts as a step, hence Undo stays on.
    upload(1, testsupport::makeBmp({.width = 3, .height = 4, .bitsPerPixel = 24, .seed = 2}));
    EXPECT_EQ(editMenu(), items(true, false, false));
    // Several steps lie in the history, but both touched pictures equal their opened state, and
    // the count goes by content.
    EXPECT_EQ(manager.unsavedReplacements(), 0);
    EXPECT_TRUE(ui.failures().empty());
}

TEST_F(EditMenu, ShortcutsApplyTheRuleFirst) {
    open(SkinOfPictures(2));
    // As designed every item is enabled until the menu is first activated.
    EXPECT_TRUE(view.enabled(MenuCommand::Undo));
    // The key applies the rule before running the item, so Undo is found disabled and nothing
    // happens.
    manager.runMenuItem("Undo1", window::Activation::Shortcut);  // nothing to undo
    EXPECT_FALSE(manager.itemEnabled(MenuCommand::Undo));
    EXPECT_FALSE(view.enabled(MenuCommand::Undo));
    EXPECT_FALSE(manager.itemEnabled(MenuCommand::Redo));
    upload(1, Bmp24(5, 5, 80));
    // The upload came after the last activation. This key brings the view up to date, enabling
    // Undo, although Redo itself has nothing to do.
    manager.runMenuItem("Redo1", window::Activation::Shortcut);  // nothing to redo
    EXPECT_EQ(manager.unsavedReplacements(), 1);
    EXPECT_TRUE(manager.itemEnabled(MenuCommand::Undo));
    EXPECT_TRUE(view.enabled(MenuCommand::Undo));
    EXPECT_FALSE(view.enabled(MenuCommand::Redo));
    // A File item keeps the File menu's rule.
    EXPECT_FALSE(manager.itemEnabled(MenuCommand::Open));
    EXPECT_TRUE(manager.itemEnabled(MenuCommand::SaveAs));
}

// A refused file must leave the history untouched. Were it recorded, Undo would be enabled and the
// waiting redo dropped, as a new step does.
TEST_F(EditMenu, FailedReplacementIsNoStepAndKeepsRedo) {
    open(SkinOfPictures(2));
    upload(0, Bmp24(5, 5, 90));
    manager.Undo1Click();
    // Three bytes of text, which cannot be a bitmap.
    upload(0, {'n', 'o', 't'}, "bad.bmp");
    EXPECT_EQ(ui.failures(), std::vector<Shown>({FailureShown("Bitmap image is not valid.")}));
    EXPECT_EQ(editMenu(),
              (std::map<MenuCommand, bool>{
                  {MenuCommand::Undo, false}, {MenuCommand::Redo, true}, {MenuCommand::RevertPicture, false}}));
    // Proves that the kept redo still works and is not just shown as enabled: the 5 x 5 picture
    // comes back.
    manager.Redo1Click();
    EXPECT_EQ(entry(0).width, 5);
    EXPECT_EQ(manager.unsavedReplacements(), 1);
}

}  // namespace
}  // namespace windowtest
