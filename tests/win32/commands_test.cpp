// The commands as the user runs them in the Win32 window: what Open shows,
// selecting, Download, Upload and its failures, Undo, Redo and Revert
// Picture, Save as and Extract All Images, read back from the controls and
// the files written.

#include <windows.h>

#include <commctrl.h>

#include <filesystem>

#include "skin/bitmap.h"
#include "skin/picture_table.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "win32_fixture.h"
#include "window/names.h"
#include "window_fixture.h"

namespace win32test {
namespace {

using testsupport::FailureShown;
using testsupport::MessageShown;
using testsupport::Shown;

// The skin loaded on its own, for what the window should show.
skin::SkinDocument loaded(const std::string& path) {
    skin::SkinDocument doc;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
    // load the document is still returned and the test goes on.
    EXPECT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded);
    return doc;
}

// The record length counts 4 bytes that are not part of the BMP: a length of 82 is shown as 78.
// The suffix is a parameter because the panel words it differently for a picture just replaced or
// restored (kByteWord) than for one selected in the list (kBytes).
std::string lengthOf(const skin::PictureEntry& entry, const std::string& suffix) {
    return std::to_string(entry.recordLength - 4) + suffix;
}

std::string sizeOf(const skin::PictureEntry& entry) {
    return std::to_string(entry.width) + " x " + std::to_string(entry.height);
}

TEST_F(MainWindowTest, openingTheSampleShowsItsSummaryItsListAndItsFirstPicture) {
    const std::string path = openSample();
    EXPECT_EQ(ui.dialogs(), (std::vector<Shown>{{.kind = Shown::OpenDialog, .filter = "*.gcf", .title = "Open"}}));
    EXPECT_EQ(ui.boxes(), (std::vector<Shown>{MessageShown("Done. File was opened!", "Info")}));

    // Loaded separately from the same file, so the expected values do not come from the window
    // under test.
    const skin::SkinDocument doc = loaded(path);
    EXPECT_EQ(text("Label14"), std::to_string(std::filesystem::file_size(skin::PathFromUtf8(path))));
    EXPECT_EQ(text("Label11"), std::to_string(doc.head().objectCount));
    EXPECT_EQ(text("Label12"), std::to_string(doc.head().pictureCount));
    EXPECT_EQ(listNames(), doc.names());
    // ASSERT, because the checks that follow need a first entry.
    ASSERT_EQ(listNames().size(), 7u);

    ASSERT_EQ(selectedRow(), 0);
    const skin::PictureEntry& first = doc.entries().front();
    EXPECT_EQ(text("Label4"), skin::FormatPictureId(first.identifier));
    EXPECT_EQ(text("Label4").size(), 32u);
    EXPECT_EQ(text("Label5"), lengthOf(first, kBytes));
    EXPECT_EQ(text("Label6"), sizeOf(first));
    EXPECT_EQ(form->pictureView().picture().toRgb32(), first.picture.toRgb32());
    // The bar is back at 0 once the load has been announced.
    EXPECT_EQ(SendMessageW(control("ProgressBar"), PBM_GETPOS, 0, 0), 0);
}

TEST_F(MainWindowTest, anOpenThatLoadsNothingLeavesTheWindowAsItWasAndOpenEnabled) {
    // Names a file that was never created, so the dialog is answered but the load fails.
    ui.fileAnswers.push_back(dir.file("typed-name.gcf"));
    menu("Open1");
    EXPECT_EQ(ui.boxes(), (std::vector<Shown>{MessageShown("Can't open file!", "Error")}));
    EXPECT_TRUE(fileItemEnabled("Open1"));
    EXPECT_TRUE(listNames().empty());
    for (const char* label : {"Label4", "Label5", "Label6", "Label11", "Label12", "Label14"})
        EXPECT_EQ(text(label), "") << label;
    // The next Open loads its skin.
    ui.shown.clear();
    openSample();
    EXPECT_EQ(ui.boxes(), (std::vector<Shown>{MessageShown("Done. File was opened!", "Info")}));
    EXPECT_EQ(listNames().size(), 7u);
    // Open is disabled once a skin is loaded, whereas the failed attempt above left it enabled.
    EXPECT_FALSE(fileItemEnabled("Open1"));
}

TEST_F(MainWindowTest, selectingARowShowsThatPicture) {
    const skin::SkinDocument doc = loaded(openSample());
    // Rows count from 0 and match the index into entries(), so this is the fourth picture, Img-4.
    select(3);
    const skin::PictureEntry& entry = doc.entries().at(3);
    EXPECT_EQ(text("Label4"), skin::FormatPictureId(entry.identifier));
    EXPECT_EQ(text("Label5"), lengthOf(entry, kBytes));
    EXPECT_EQ(text("Label6"), sizeOf(entry));
    EXPECT_EQ(form->pictureView().picture().toRgb32(), entry.picture.toRgb32());
}

TEST_F(MainWindowTest, downloadWritesTheShownPicture) {
    const skin::SkinDocument doc = loaded(openSample());
    select(1);
    ui.shown.clear();
    // The answer has no extension. The file is read back as button.bmp, so the command has to add
    // the one for the chosen type, which is *.bmp unless a type is picked.
    ui.fileAnswers.push_back(dir.file("button"));
    click("Button1");
    EXPECT_EQ(ui.dialogs(), (std::vector<Shown>{{.kind = Shown::SaveDialog,
                                                 .filter = "*.bmp",
                                                 .initial = "Img-2.bmp",
                                                 .otherTypes = {"*.png"},
                                                 .title = "Save As"}}));
    EXPECT_TRUE(ui.boxes().empty());
    const skin::Bitmap written = skin::Bitmap::decodeFile(dir.file("button.bmp"));
    EXPECT_EQ(written.toRgb32(), doc.entries().at(1).picture.toRgb32());

    ui.fileAnswers.push_back(dir.file("button"));
    // Picks the second type offered, so the same typed name now becomes button.png and the earlier
    // BMP is not overwritten.
    ui.typeAnswers.push_back("*.png");
    click("Button1");
    const skin::RgbaPicture png = skinpng::DecodePng(testsupport::readFile(dir.file("button.png")));
    // The PNG is checked by its dimensions alone; the pixels were compared for the BMP above.
    EXPECT_EQ(png.width, doc.entries().at(1).width);
    EXPECT_EQ(png.height, doc.entries().at(1).height);
}

TEST_F(MainWindowTest, uploadReplacesThePictureInMemory) {
    const skin::SkinDocument doc = loaded(openSample());
    const std::string replacement = upload(2, 5, 7);
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});
    EXPECT_EQ(text("Label4"), skin::FormatPictureId(doc.entries().at(2).identifier)) << "the entry keeps its iD";
    // The length shown is the size of the whole replacement file, with no 4 bytes to take off as
    // there are for a record length.
    EXPECT_EQ(text("Label5"), std::to_string(testsupport::readFile(replacement).size()) + kByteWord);
    EXPECT_EQ(text("Label6"), "5 x 7");
    EXPECT_EQ(form->pictureView().picture().width(), 5);
    // List names follow the position, so a replacement does not rename the row.
    EXPECT_EQ(listNames()[2], "Img-3");

    // Selecting another row and coming back reads " bytes" again.
    select(0);
    select(2);
    EXPECT_EQ(text("Label5"), std::to_string(testsupport::readFile(replacement).size()) + kBytes);
}

TEST_F(MainWindowTest, aClickOnTheSelectedRowShowsItAfresh) {
    openSample();
    const std::string replacement = upload(1, 4, 4);
    // ASSERT, because the click can be detected only by this suffix changing to kBytes. If the
    // panel did not start from kByteWord, the last check would prove nothing.
    ASSERT_EQ(text("Label5"), std::to_string(testsupport::readFile(replacement).size()) + kByteWord);
    const HWND list = control("ListBox1");
    RECT row;
    // The rectangle is in the list's client coordinates, which mouse messages use too, so no
    // conversion is needed. The point taken is 4 pixels in from the left, halfway down the row.
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    const LPARAM at = MAKELPARAM(row.left + 4, (row.top + row.bottom) / 2);
    // The row is already selected, so the selection does not change. The panel must be refreshed
    // by the click itself.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    pump();
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(text("Label5"), std::to_string(testsupport::readFile(replacement).size()) + kBytes);
}

TEST_F(MainWindowTest, undoRedoAndRevertShowThePictureAndLeaveNothingToAskAtExit) {
    const skin::SkinDocument doc = loaded(openSample());
    const skin::PictureEntry& opened = doc.entries().at(2);
    const std::string replacement = upload(2, 5, 7);
    // Moves away from the replaced row, so that Undo has to bring the selection back to row 2.
    select(0);
    ui.shown.clear();

    // Undo selects the picture it put back and shows it as a replacement is shown.
    menu("Undo1");
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(text("Label4"), skin::FormatPictureId(opened.identifier));
    // The restored picture has its old length but the wording of a replacement, not that of a
    // selected row.
    EXPECT_EQ(text("Label5"), lengthOf(opened, kByteWord));
    EXPECT_EQ(text("Label6"), sizeOf(opened));
    EXPECT_EQ(form->pictureView().picture().width(), opened.width);

    menu("Redo1");
    EXPECT_EQ(text("Label5"), std::to_string(testsupport::readFile(replacement).size()) + kByteWord);
    EXPECT_EQ(text("Label6"), "5 x 7");
    EXPECT_EQ(form->pictureView().picture().width(), 5);

    menu("RevertPicture1");
    EXPECT_EQ(text("Label6"), sizeOf(opened));
    // The count must reach 0 here, since the close below asks no question on the strength of it.
    EXPECT_EQ(form->manager().unsavedReplacements(), 0);
    // The replacement reverted, nothing is lost: the window closes without a question.
    SendMessageW(window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(ended());
    EXPECT_TRUE(ui.shown.empty());
}

// One way an upload can fail. When missing is true, bytes is ignored and no file is written.
struct UploadFailure {
    const char* name;
    std::vector<unsigned char> bytes;  // written as the chosen file
    bool missing;                      // the chosen name names no file
    std::string message;               // the failure box's text; FILE stands for the chosen path
};

class UploadFailures : public MainWindowTest, public ::testing::WithParamInterface<UploadFailure> {};

TEST_P(UploadFailures, leaveTheEntryAndThePanelAsTheyWere) {
    const UploadFailure& failure = GetParam();
    openSample();
    select(1);
    // Taken before the upload, to prove that a failure changes none of the three labels.
    const std::vector<std::string> before{text("Label4"), text("Label5"), text("Label6")};
    const std::string chosen = dir.file("replacement.bmp");
    if (!failure.missing) testsupport::writeFile(chosen, failure.bytes);
    ui.shown.clear();
    ui.fileAnswers.push_back(chosen);
    click("Button2");
    std::string message = failure.message;
    // The folder's name differs on each run, so the path cannot be part of the fixed case data.
    // The 4 is the length of FILE; a message without that word is compared as it stands.
    if (const size_t at = message.find("FILE"); at != std::string::npos) message.replace(at, 4, chosen);
    EXPECT_EQ(ui.boxes(), (std::vector<Shown>{FailureShown(message)}));
    EXPECT_EQ((std::vector<std::string>{text("Label4"), text("Label5"), text("Label6")}), before);
}

// The two cases fail at different steps: the text file opens but does not decode, and the missing
// file does not open at all. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadFailures,
    ::testing::Values(UploadFailure{.name = "TextFile",
                                    .bytes = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'},
                                    .missing = false,
                                    .message = "Bitmap image is not valid."},
                      UploadFailure{
                          .name = "MissingFile", .bytes = {}, .missing = true, .message = "Cannot open file FILE."}),
    [](const ::testing::TestParamInfo<UploadFailure>& p) { return std::string(p.param.name); });

TEST_F(MainWindowTest, saveAsWritesASkinThatLoadsWithTheReplacement) {
    const std::string path = openSample();
    upload(4, 6, 3);
    ui.shown.clear();
    // Typed without an extension; the skin must end up in edited.gcf, which is also the path the
    // closing message has to give.
    ui.fileAnswers.push_back(dir.file("edited"));
    menu("SaveGCFas");
    const std::string target = dir.file("edited.gcf");
    // Compares everything shown, not just the boxes, so the order counts too: the dialog first,
    // then the message.
    EXPECT_EQ(ui.shown, (std::vector<Shown>{{.kind = Shown::SaveDialog,
                                             .filter = "*.gcf",
                                             .initial = skin::SuggestedSaveName(path),
                                             .title = "Save As"},
                                            MessageShown("File was saved!\n" + target, "Info")}));
    // Both skins are read back from disk, so the checks cover what was written and not what the
    // window still holds in memory.
    const skin::SkinDocument saved = loaded(target);
    const skin::SkinDocument original = loaded(path);
    ASSERT_EQ(saved.entries().size(), original.entries().size());
    EXPECT_EQ(saved.entries().at(4).width, 6);
    EXPECT_EQ(saved.entries().at(4).height, 3);
    // Entry 4 must hold the pixels of the uploaded file, and its neighbour, entry 3, must be
    // unchanged.
    EXPECT_EQ(saved.entries().at(4).picture.toRgb32(), skin::Bitmap::decodeFile(dir.file("new-4.bmp")).toRgb32());
    EXPECT_EQ(saved.entries().at(3).picture.toRgb32(), original.entries().at(3).picture.toRgb32());
}

TEST_F(MainWindowTest, extractAllWritesEveryStoredPictureIntoTheFolderNamedAfterTheSkin) {
    const std::string path = openSample();
    ui.shown.clear();
    // Answers the question about the destination folder. It has to be queued before the menu
    // command, which asks while it runs.
    ui.yesNoAnswers.push_back(true);
    menu("ExtractAllBMP");
    const std::string folder = dir.file("sample");
    EXPECT_EQ(ui.boxes(), (std::vector<Shown>{testsupport::QuestionShown("Are you sure?\nDestination folder: " + folder,
                                                                         "Extract All Files"),
                                              MessageShown("All pictures were saved in folder: " + folder, "Info")}));
    const skin::SkinDocument doc = loaded(path);
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        const std::string file = folder + "\\" + skin::DisplayName(i) + ".bmp";
        // Each file must be exactly as long as the BMP in its record, the record length less 4.
        // Sizes are compared here, not pixels.
        EXPECT_EQ(testsupport::readFile(file).size(), doc.entries()[i].recordLength - 4u) << file;
    }
}

// A long load paints its bar only now and then; the position it reached is
// shown all the same once the event loop runs, whether the load ends well or not.
class LongLoad : public MainWindowTest {
protected:
    int barPosition() const { return static_cast<int>(SendMessageW(control("ProgressBar"), PBM_GETPOS, 0, 0)); }
    // With FALSE as its first argument PBM_GETRANGE returns the upper limit; TRUE would return the
    // lower one.
    int barMaximum() const { return static_cast<int>(SendMessageW(control("ProgressBar"), PBM_GETRANGE, FALSE, 0)); }
};

TEST_F(LongLoad, theBarIsFullWhileTheOutcomeIsAnnounced) {
    const std::string path = windowtest::SkinOfPictures(150).writeTo(dir.file("long.gcf"));
    // No bar position is -1, so a box that never appeared cannot pass for a reading.
    int shownDuringBox = -1;
    // Runs while the message box is up, the one moment at which the full bar can be seen, as it is
    // back at 0 when the command returns.
    ui.whileShown = [&](const Shown&) {
        pump();  // the box's own event loop
        shownDuringBox = barPosition();
    };
    ui.fileAnswers.push_back(path);
    menu("Open1");
    EXPECT_EQ(ui.boxes(), (std::vector<Shown>{MessageShown("Done. File was opened!", "Info")}));
    // The range is one step for each picture, so 150 means full.
    EXPECT_EQ(barMaximum(), 150);
    EXPECT_EQ(shownDuringBox, 150) << "every picture loaded";
    EXPECT_EQ(barPosition(), 0);
}

TEST_F(LongLoad, theBarStaysWhereALoadFailed) {
    const std::string path = windowtest::SkinFailingAt(120, 150).writeTo(dir.file("broken.gcf"));
    ui.fileAnswers.push_back(path);
    menu("Open1");
    ASSERT_EQ(ui.failures().size(), 1u);
    // The list runs ahead of the bar: 121 names are listed while the bar reads 119.
    EXPECT_EQ(listNames().size(), 121u) << "the names listed before the failure stay";
    // Unlike after a successful load, the bar does not go back to 0.
    EXPECT_EQ(barPosition(), 119);
}

}  // namespace
}  // namespace win32test
