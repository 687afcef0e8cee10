// File > Import Folder... through its review, and File > Export All as PNG...
#include <filesystem>

#include "skin/rgba_picture.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "window/import_review.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using Row = window::ImportReview::Row;

// A row as one line: picture | file | action | notes | [c]heckable [x]checked [m]arked.
std::string rowText(const Row& row) {
    // The parentheses around each choice are needed because + binds tighter than ?:. A flag that
    // is off prints as "-", so the last field keeps three characters: checkable and checked but
    // not marked gives "cx-". Empty notes leave two spaces between their bars.
    return row.picture + " | " + row.file + " | " + row.action + " | " + row.notes + " | " +
           (row.checkable ? "c" : "-") + (row.checked ? "x" : "-") + (row.marked ? "m" : "-");
}

// Copies the rows out as text, since the review's own rows change with the format choice and the
// tests compare them after the review has closed.
std::vector<std::string> rowsOf(const window::ImportReview& review) {
    std::vector<std::string> rows;
    for (const Row& row : review.rows()) rows.push_back(rowText(row));
    return rows;
}

// Makes one level only, so the parent must exist; the path is UTF-8 and is converted before the
// file system sees it.
void makeFolder(const std::string& path) { std::filesystem::create_directory(skin::PathFromUtf8(path)); }

using ImportFolder = WindowTest;

TEST_F(ImportFolder, ApplyReplacesTheCheckedRowsAsUnsavedReplacements) {
    open(SkinOfPictures(3));  // 24 bits: 2 x 3, 3 x 4, 4 x 5
    makeFolder(path("night"));
    write("night/Img-1.bmp", Bmp24(2, 3, 99));  // new pixels, same size
    write("night/Img-2.bmp", Bmp24(7, 7, 98));  // another size
    write("night/notes.txt", {'x'});
    write("night/Img_3.bmp", Bmp24(4, 5, 97));  // a near miss: named for Img-3, not taken
    // The dialogs are compared below as an exact list, so whatever was recorded while opening the
    // skin must go first.
    forgetShown();
    view.log.clear();
    ui.folderAnswers.push_back(path("night"));
    std::vector<std::string> shownRows;
    std::string summary;
    bool keepFormat = false;
    std::vector<size_t> chosen;
    // Runs inside ImportFolderClick, in the user's place: true applies the checked rows, false
    // cancels. It has to be set, and the folder answer queued, before the click.
    ui.importScript = [&](window::ImportReview& review) {
        shownRows = rowsOf(review);
        summary = review.summary();
        keepFormat = review.keepFormat();
        review.setChecked(1, false);  // the user leaves Img-2 out
        review.setChecked(2, true);   // and cannot check a row without a file
        // Rows count from 0. Row 0 was checked from the start, row 1 has just been unchecked and
        // row 2 refuses the check, which leaves {0}.
        chosen = review.chosenRows();
        return true;
    };
    manager.ImportFolderClick();

    // The folder dialog starts at the skin's path without its extension, night.gcf giving night,
    // whether or not such a folder exists.
    const std::vector<Shown> dialogs = {{.kind = Shown::FolderDialog, .initial = path("night")},
                                        {.kind = Shown::ImportReview, .initial = path("night")}};
    EXPECT_EQ(ui.shown, dialogs);
    EXPECT_TRUE(keepFormat);
    // Another size is noted and marks the row, yet the row still starts checked: a mark warns and
    // does not block.
    EXPECT_EQ(shownRows, std::vector<std::string>({"Img-1 | Img-1.bmp | replace |  | cx-",
                                                   "Img-2 | Img-2.bmp | replace | size 7 x 7, stored 3 x 4 | cxm",
                                                   "Img-3 |  | no file |  | ---"}));
    // The four counts cover the skin's three pictures (2 + 0 + 0 + 1); files that match no picture
    // are listed apart, each with its reason.
    EXPECT_EQ(summary,
              "2 to replace, 0 unchanged, 0 refused, 1 without a file. Ignored: Img_3.bmp (looks like Img-3: \"_\" in "
              "place of \"-\"), notes.txt (not named Img-N.bmp or Img-N.png)");
    EXPECT_EQ(chosen, std::vector<size_t>({0}));

    EXPECT_TRUE(entry(0).replaced);
    EXPECT_FALSE(entry(1).replaced);
    EXPECT_FALSE(entry(2).replaced);
    EXPECT_EQ(entry(0).picture.toRgb32(), skin::Bitmap::decode(Bmp24(2, 3, 99)).toRgb32());
    // The panel shows the selected picture afresh, and the overview makes its thumbnail again.
    EXPECT_EQ(view.picture.toRgb32(), entry(0).picture.toRgb32());
    // The length shown is the record's length less 4 bytes.
    EXPECT_EQ(view.label(window::ValueLabel::PictureLength), std::to_string(entry(0).recordLength - 4) + kBytes);
    EXPECT_EQ(view.overviewPicturesChanged, std::vector<int>({0}));
    EXPECT_EQ(manager.unsavedReplacements(), 1);
    EXPECT_EQ(view.progressPosition, 0);
    // Replacing keeps the list at three names; nothing is appended.
    EXPECT_EQ(view.listNames.size(), 3u);
}

TEST_F(ImportFolder, FormatChoiceReplansAndCancelChangesNothing) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 6, .height = 2, .bitsPerPixel = 8, .seed = 3});
    open(builder.build());
    makeFolder(path("night"));
    skin::RgbaPicture edited = skin::ToRgba(entry(0).picture);
    // One pixel gets a colour the 8-bit picture's palette lacks, which is the "1 pixel not exact"
    // in the note below.
    edited.pixels[0] = 0xFF123456u;
    write("night/Img-1.bmp", skin::EncodeRgbaAsBmp(edited));  // 24 bits over 8

    // Cancelling has to come first: once applied, the stored picture has 24 bits and the expected
    // "stored 8 bits" notes would no longer hold.
    for (const bool apply : {false, true}) {
        ui.folderAnswers.push_back(path("night"));
        std::vector<std::string> kept;
        std::vector<std::string> asIs;
        ui.importScript = [&](window::ImportReview& review) {
            kept = rowsOf(review);
            // Plans again at once, so the rows read next already leave out the conversion notes.
            review.setKeepFormat(false);
            asIs = rowsOf(review);
            EXPECT_FALSE(review.keepFormat());
            EXPECT_TRUE(review.canApply());
            return apply;
        };
        manager.ImportFolderClick();
        EXPECT_EQ(ui.failures(), std::vector<Shown>{});
        EXPECT_EQ(kept, std::vector<std::string>({"Img-1 | Img-1.bmp | replace | format 24 bits, stored 8 bits, 256 "
                                                  "colours; converted to the stored format; 1 pixel not exact in "
                                                  "the stored format | cxm"}));
        EXPECT_EQ(asIs, std::vector<std::string>(
                            {"Img-1 | Img-1.bmp | replace | format 24 bits, stored 8 bits, 256 colours | cxm"}));
        EXPECT_EQ(entry(0).replaced, apply);
        EXPECT_EQ(entry(0).picture.bitsPerPixel(), apply ? 24 : 8);  // applied as the file is, once unchecked
        EXPECT_EQ(manager.unsavedReplacements(), apply ? 1 : 0);
    }
}

TEST_F(ImportFolder, CancelledFolderDialogShowsNoReview) {
    open(SkinOfPictures(1));
    forgetShown();
    ui.folderAnswers.push_back(std::nullopt);
    manager.ImportFolderClick();
    EXPECT_EQ(ui.shown, std::vector<Shown>({{.kind = Shown::FolderDialog, .initial = path("night")}}));
}

TEST_F(ImportFolder, FolderThatCannotBeListedFailsBeforeTheReview) {
    open(SkinOfPictures(1));
    forgetShown();
    ui.folderAnswers.push_back(path("missing"));
    manager.ImportFolderClick();
    // The failure box ends the reason with a full stop; the review's summary in the next test
    // shows it without one.
    EXPECT_EQ(ui.shown, std::vector<Shown>({{.kind = Shown::FolderDialog, .initial = path("night")},
                                            FailureShown("Cannot open file " + path("missing") + ".")}));
}

TEST_F(ImportFolder, FailingReplanIsShownInTheReviewAndLeavesNothingToApply) {
    open(SkinOfPictures(1));
    makeFolder(path("night"));
    write("night/Img-1.bmp", Bmp24(5, 5, 7));
    ui.folderAnswers.push_back(path("night"));
    ui.importScript = [&](window::ImportReview& review) {
        EXPECT_EQ(review.rows().size(), 1u);
        // Gone before the user changes the format choice.
        std::filesystem::remove_all(skin::PathFromUtf8(path("night")));
        review.setKeepFormat(false);
        EXPECT_EQ(review.summary(), "Cannot open file " + path("night"));
        EXPECT_FALSE(review.canApply());
        // The rows of the earlier plan are dropped too, so a plan for files that are gone cannot
        // be applied.
        EXPECT_TRUE(review.rows().empty());
        EXPECT_TRUE(review.chosenRows().empty());
        return false;
    };
    manager.ImportFolderClick();
    // The failed replan is told in the summary alone, with no failure box.
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});
    EXPECT_FALSE(entry(0).replaced);
}

using ExportAllPng = WindowTest;

TEST_F(ExportAllPng, WritesAPngOfEveryPictureAndSaysHowMany) {
    open(SkinOfPictures(2));
    forgetShown();
    ui.folderAnswers.push_back(path("pictures"));
    manager.ExportAllPNGClick();
    // The test never makes this folder; the export does.
    const std::string folder = path("pictures");
    EXPECT_EQ(ui.shown,
              std::vector<Shown>({{.kind = Shown::FolderDialog, .initial = path("night")},
                                  MessageShown("2 pictures were exported as PNG to folder: " + folder, "Info")}));
    EXPECT_EQ(testsupport::listing(skin::PathFromUtf8(folder)), std::vector<std::string>({"Img-1.png", "Img-2.png"}));
    for (int i = 0; i < 2; ++i) {
        // Entries count from 0 and file names from 1, so entry 0 is compared with Img-1.png.
        const std::string file =
            skin::Utf8FromPath(skin::PathFromUtf8(folder) / ("Img-" + std::to_string(i + 1) + ".png"));
        const skin::RgbaPicture png = skinpng::DecodePng(testsupport::readFile(file));
        EXPECT_EQ(png.width, uint32_t(entry(i).picture.width()));
        // PNG is lossless, so the pixels must match exactly. With the width equal, an equal number
        // of pixels also settles the height.
        EXPECT_EQ(png.pixels, entry(i).picture.toRgb32());
    }
    EXPECT_EQ(view.progressPosition, 0);
}

TEST_F(ExportAllPng, CancelledFolderDialogWritesNothing) {
    open(SkinOfPictures(2));
    forgetShown();
    ui.folderAnswers.push_back(std::nullopt);
    manager.ExportAllPNGClick();
    EXPECT_EQ(ui.shown, std::vector<Shown>({{.kind = Shown::FolderDialog, .initial = path("night")}}));
    // Only the skin that the test opened is there: no folder and no picture were made.
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>({"night.gcf"}));
}

}  // namespace
}  // namespace windowtest
