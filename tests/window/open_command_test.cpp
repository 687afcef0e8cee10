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
    const std::vector<Shown> expected = {{.kind = Shown::OpenDialog, .filter = "*.gcf", .initial = ""}};
    EXPECT_EQ(ui.shown, expected);
    EXPECT_TRUE(manager.document().path().empty());
    EXPECT_TRUE(manager.document().empty());
    manager.File1Click();
    EXPECT_TRUE(view.enabled(MenuCommand::Open));
    EXPECT_FALSE(view.enabled(MenuCommand::SaveAs));
    EXPECT_TRUE(view.listNames.empty());
}

TEST_F(OpenCommand, MissingFileIsReportedAndStaysRecorded) {
    const std::string missing = path("typed-name.gcf");
    openPath(missing);
    const std::vector<Shown> expected = {{.kind = Shown::OpenDialog, .filter = "*.gcf"},
                                         MessageShown("Can't open file!", "Error")};
    EXPECT_EQ(ui.shown, expected);
    EXPECT_EQ(manager.document().path(), missing);
    expectSkinRecorded(*this);
    EXPECT_EQ(view.skinLabels(), std::vector<std::string>({"", "", ""}));
    EXPECT_EQ(view.pictureLabels(), kEmptyPictureLabels);
    EXPECT_TRUE(view.listNames.empty());
}

struct OutcomeCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(OutcomeCase)
    uint16_t pictureCountField;
    uint16_t objects;
    std::string message;
    std::string caption;
    int progressMaximum;  // the bar's design range stays when the load sets none
};

class OpenOutcome : public WindowTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OpenOutcome, ShowsTheSummaryAndTheMessageWithAnEmptyList) {
    const OutcomeCase& c = GetParam();
    testsupport::SkinBuilder builder;
    builder.objects(c.objects).pictureCountField(c.pictureCountField);
    const testsupport::BuiltSkin skin = builder.build();
    open(skin);

    EXPECT_EQ(ui.boxes(), std::vector<Shown>({MessageShown(c.message, c.caption)}));
    EXPECT_EQ(view.skinLabels(), std::vector<std::string>({std::to_string(skin.bytes.size()), std::to_string(c.objects),
                                                           std::to_string(c.pictureCountField)}));
    EXPECT_TRUE(view.listNames.empty());
    EXPECT_EQ(view.selectedRow, -1);
    EXPECT_EQ(view.pictureLabels(), kEmptyPictureLabels);
    EXPECT_TRUE(view.picture.empty());
    // An empty range would make a bar a busy indicator: it is shown as an empty bar.
    EXPECT_EQ(view.progressMaximum, c.progressMaximum);
    EXPECT_EQ(view.progressPosition, 0);
    expectSkinRecorded(*this);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Skins, OpenOutcome, ::testing::Values(
    OutcomeCase{"no_pictures", 0, 3, "Done. File was opened!", "Info", 1},
    OutcomeCase{"4097_pictures_refused", 4097, 1, kTooMany, "Error", 100},
    OutcomeCase{"65535_pictures_refused", 65535, 0, kTooMany, "Error", 100}),
    CaseName<OutcomeCase>);
// clang-format on

TEST_F(OpenCommand, FirstPictureIsShownOnlyAfterTheOpenedMessageIsDismissed) {
    const testsupport::BuiltSkin skin = SkinOfPictures(3, 2);
    // While "Done. File was opened!" is up, nothing is selected yet and the
    // bar stands at the last position the load reported.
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
    EXPECT_EQ(progressDuringBox, 2);
    EXPECT_EQ(labelsDuringBox, kEmptyPictureLabels);
    EXPECT_TRUE(panelEmptyDuringBox);

    EXPECT_EQ(view.progressMaximum, 3);
    EXPECT_EQ(view.progressPosition, 0);
    // A short range paints every step, and the return to the start.
    EXPECT_EQ(view.calls("position"),
              std::vector<std::string>({"position 0", "position 1", "position 2", "position 0"}));
    EXPECT_EQ(view.positionsPainted, 4);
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
    // A long range does not paint every step, but paints its return to the start.
    ASSERT_EQ(view.calls("position").size(), 4097u);
    EXPECT_LT(view.positionsPainted, 1024);
    EXPECT_EQ(view.calls("position").back(), "position 0");
    EXPECT_TRUE(view.lastPositionPainted);
}

}  // namespace
}  // namespace windowtest
