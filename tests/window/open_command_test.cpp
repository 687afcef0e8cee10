// File > Open: the dialog, the load's reports in the window, and each outcome.
#include <algorithm>

#include "case_name.h"
#include "skin/picture_table.h"
#include "window/texts.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using window::MenuCommand;
using window::ValueLabel;

const std::string kTooMany = "Skin includes more than 4096 pictures.\nPlease, mail to developer.";
const std::vector<std::string> kEmptyPictureLabels = {"", "", ""};

// Index of the first log line equal to line, or the log's size.
size_t logIndex(const RecordingView& view, const std::string& line) {
    return size_t(std::find(view.log.begin(), view.log.end(), line) - view.log.begin());
}

// The skin is recorded: Open is off, the commands on the skin on.
void expectSkinRecorded(WindowFixture& w) {
    w.manager.File1Click();
    EXPECT_FALSE(w.view.enabled(MenuCommand::Open));
    EXPECT_TRUE(w.view.enabled(MenuCommand::SaveAs));
    EXPECT_TRUE(w.view.enabled(MenuCommand::ExtractAll));
}

using OpenCommand = WindowTest;

TEST_F(OpenCommand, CancelRecordsNothing) {
    ui.fileAnswers.push_back(std::nullopt);
    manager.Open1Click();
    const std::vector<Shown> expected = {
        {.kind = Shown::OpenDialog, .filter = "*.gcf", .initial = "", .title = "Open"}};
    EXPECT_EQ(ui.shown, expected);
    EXPECT_TRUE(manager.document().path().empty());
    EXPECT_TRUE(manager.document().empty());
    manager.File1Click();
    EXPECT_TRUE(view.enabled(MenuCommand::Open));
    EXPECT_FALSE(view.enabled(MenuCommand::SaveAs));
    EXPECT_TRUE(view.listNames.empty());
}

// The window is as it was before the Open: no skin recorded, Open usable
// again, the labels and the list empty.
void expectNothingRecorded(WindowFixture& w) {
    EXPECT_TRUE(w.manager.document().empty());
    w.manager.File1Click();
    EXPECT_TRUE(w.view.enabled(MenuCommand::Open));
    EXPECT_FALSE(w.view.enabled(MenuCommand::SaveAs));
    EXPECT_FALSE(w.view.enabled(MenuCommand::ExtractAll));
    EXPECT_EQ(w.view.skinLabels(), std::vector<std::string>({"", "", ""}));
    EXPECT_EQ(w.view.pictureLabels(), kEmptyPictureLabels);
    EXPECT_TRUE(w.view.listNames.empty());
}

TEST_F(OpenCommand, MissingFileIsReportedAndTheNextOpenWorks) {
    const std::string missing = path("typed-name.gcf");
    openPath(missing);
    const std::vector<Shown> expected = {{.kind = Shown::OpenDialog, .filter = "*.gcf", .title = "Open"},
                                         MessageShown("Can't open file!", "Error")};
    EXPECT_EQ(ui.shown, expected);
    expectNothingRecorded(*this);
    // A dropped skin is wanted again, and Open loads the right name.
    EXPECT_TRUE(manager.acceptsDrop({path("other.gcf")}, false));
    forgetShown();
    open(SkinOfPictures(2));
    EXPECT_EQ(ui.boxes(), std::vector<Shown>({MessageShown("Done. File was opened!", "Info")}));
    EXPECT_EQ(manager.document().path(), path("night.gcf"));
    EXPECT_EQ(view.listNames, std::vector<std::string>({"Img-1", "Img-2"}));
    expectSkinRecorded(*this);
}

TEST_F(OpenCommand, FailureBeforeTheFirstPictureLeavesNothingRecorded) {
    // A file too short for its header fails before any picture is listed.
    const std::string cut = write("cut.gcf", {'G', 'C', 'F'});
    openPath(cut);
    ASSERT_EQ(ui.failures().size(), 1u);
    expectNothingRecorded(*this);
    // The bar is as it was before the Open.
    EXPECT_EQ(view.progressMaximum, 100);
    EXPECT_EQ(view.progressPosition, 0);
}

struct OutcomeCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(OutcomeCase)
    uint16_t pictureCountField;
    uint16_t objects;
    std::string message;
    std::string caption;
    int progressMaximum;  // the bar's design range stays when the load sets none
    bool recorded;        // false: refused before its first picture, nothing recorded
};

class OpenOutcome : public WindowTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OpenOutcome, ShowsTheSummaryAndTheMessageWithAnEmptyList) {
    const OutcomeCase& c = GetParam();
    testsupport::SkinBuilder builder;
    builder.objects(c.objects).pictureCountField(c.pictureCountField);
    const testsupport::BuiltSkin skin = builder.build();
    std::vector<std::string> skinLabelsDuringBox;
    ui.whileShown = [&](const Shown&) { skinLabelsDuringBox = view.skinLabels(); };
    open(skin);

    EXPECT_EQ(ui.boxes(), std::vector<Shown>({MessageShown(c.message, c.caption)}));
    // The size and counts are shown with the message.
    const std::vector<std::string> summary = {std::to_string(skin.bytes.size()), std::to_string(c.objects),
                                              std::to_string(c.pictureCountField)};
    EXPECT_EQ(skinLabelsDuringBox, summary);
    EXPECT_TRUE(view.listNames.empty());
    EXPECT_EQ(view.selectedRow, -1);
    EXPECT_EQ(view.pictureLabels(), kEmptyPictureLabels);
    EXPECT_TRUE(view.picture.empty());
    // An empty range would make a bar a busy indicator: it is shown as an empty bar.
    EXPECT_EQ(view.progressMaximum, c.progressMaximum);
    EXPECT_EQ(view.progressPosition, 0);
    if (c.recorded) {
        EXPECT_EQ(view.skinLabels(), summary);
        expectSkinRecorded(*this);
    } else {
        // A refused skin loaded nothing: the window is as before the Open.
        expectNothingRecorded(*this);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Skins, OpenOutcome, ::testing::Values(
    OutcomeCase{"no_pictures", 0, 3, "Done. File was opened!", "Info", 1, true},
    OutcomeCase{"4097_pictures_refused", 4097, 1, kTooMany, "Error", 100, false},
    OutcomeCase{"65535_pictures_refused", 65535, 0, kTooMany, "Error", 100, false}),
    CaseName<OutcomeCase>);
// clang-format on

TEST_F(OpenCommand, FirstPictureIsShownOnlyAfterTheOpenedMessageIsDismissed) {
    const testsupport::BuiltSkin skin = SkinOfPictures(3, 2);
    // While "Done. File was opened!" is up, nothing is selected yet and the
    // bar is full.
    int rowDuringBox = -2;
    int pictureDuringBox = -2;
    int progressDuringBox = -1;
    std::vector<std::string> labelsDuringBox;
    bool panelEmptyDuringBox = false;
    ui.whileShown = [&](const Shown&) {
        rowDuringBox = view.selectedRow;
        pictureDuringBox = manager.selectedPicture();
        progressDuringBox = view.progressPosition;
        labelsDuringBox = view.pictureLabels();
        panelEmptyDuringBox = view.picture.empty();
    };
    open(skin);

    EXPECT_EQ(ui.boxes(), std::vector<Shown>({MessageShown("Done. File was opened!", "Info")}));
    EXPECT_EQ(rowDuringBox, -1);
    EXPECT_EQ(pictureDuringBox, -1);
    EXPECT_EQ(progressDuringBox, 3);
    EXPECT_EQ(labelsDuringBox, kEmptyPictureLabels);
    EXPECT_TRUE(panelEmptyDuringBox);

    EXPECT_EQ(view.progressMaximum, 3);
    EXPECT_EQ(view.progressPosition, 0);
    // A short range paints every step, the full bar, and the return to the start.
    EXPECT_EQ(view.calls("position"),
              std::vector<std::string>({"position 0", "position 1", "position 2", "position 3", "position 0"}));
    EXPECT_EQ(view.positionsPainted, 5);
    EXPECT_EQ(view.skinLabels(), std::vector<std::string>({std::to_string(skin.bytes.size()), "2", "3"}));
    EXPECT_EQ(view.listNames, std::vector<std::string>({"Img-1", "Img-2", "Img-3"}));
    EXPECT_EQ(view.selectedRow, 0);
    EXPECT_EQ(manager.selectedPicture(), 0);
    EXPECT_EQ(view.pictureLabels(), std::vector<std::string>({skin::FormatPictureId(testsupport::testId(0)),
                                                              std::to_string(Bmp24(2, 3).size()) + kBytes, "2 x 3"}));
    EXPECT_EQ(view.picture.width(), 2);
    EXPECT_EQ(view.picture.height(), 3);
    EXPECT_EQ(view.picture.toRgb32(), entry(0).picture.toRgb32());
}

TEST_F(OpenCommand, FailurePartWayKeepsTheNamesAndSelectsNothing) {
    open(SkinFailingAt(3, 5));

    EXPECT_EQ(ui.boxes(), std::vector<Shown>({FailureShown("Bitmap image is not valid.")}));
    // The failing picture's name was listed before its picture failed.
    EXPECT_EQ(view.listNames, std::vector<std::string>({"Img-1", "Img-2", "Img-3", "Img-4"}));
    EXPECT_EQ(view.selectedRow, -1);
    EXPECT_EQ(manager.selectedPicture(), -1);
    EXPECT_EQ(view.pictureLabels(), kEmptyPictureLabels);
    EXPECT_TRUE(view.picture.empty());
    // The bar stays at the last position reported: picture 2, before the failing one.
    EXPECT_EQ(view.progressMaximum, 5);
    EXPECT_EQ(view.progressPosition, 2);
    EXPECT_EQ(view.calls("position").back(), "position 2");
    expectSkinRecorded(*this);
}

TEST_F(OpenCommand, LargeSkinFillsTheListInOneStepAfterItsSummary) {
    const testsupport::BuiltSkin skin = SkinOfSizes(std::vector<std::pair<int, int>>(4096, {1, 1}));
    open(skin);
    EXPECT_EQ(ui.boxes(), std::vector<Shown>({MessageShown("Done. File was opened!", "Info")}));
    EXPECT_EQ(view.appendCalls, 1);
    ASSERT_EQ(view.listNames.size(), 4096u);
    EXPECT_EQ(view.listNames.front(), "Img-1");
    EXPECT_EQ(view.listNames[1234], "Img-1235");
    EXPECT_EQ(view.listNames.back(), "Img-4096");
    EXPECT_EQ(view.label(ValueLabel::PictureCount), "4096");
    // The summary is shown before the list fills, and the first picture after it.
    EXPECT_LT(logIndex(view, "label SkinSize " + std::to_string(skin.bytes.size())), logIndex(view, "append 4096"));
    EXPECT_LT(logIndex(view, "append 4096"), logIndex(view, "select 0"));
    EXPECT_EQ(view.selectedRow, 0);
    // A long range paints no step while the clock stands still, but paints
    // the full bar and its return to the start.
    ASSERT_EQ(view.calls("position").size(), 4098u);
    EXPECT_EQ(view.positionsPainted, 2);
    const std::vector<std::string> positions = view.calls("position");
    EXPECT_EQ(std::vector<std::string>(positions.end() - 2, positions.end()),
              std::vector<std::string>({"position 4096", "position 0"}));
    EXPECT_TRUE(view.lastPositionPainted);
}

TEST_F(OpenCommand, LongLoadPaintsItsStepsAtMostEvery30Milliseconds) {
    // Each step takes 10 ms: every third step is painted.
    clockStep = std::chrono::milliseconds(10);
    open(SkinOfSizes(std::vector<std::pair<int, int>>(300, {1, 1})));
    ASSERT_EQ(view.calls("position").size(), 302u);
    // 100 steps of the 300, the full bar and the return to the start.
    EXPECT_EQ(view.positionsPainted, 102);
}

}  // namespace
}  // namespace windowtest
