// Files dropped on the main window: a picture on the picture panel replaces
// the selected picture after a question, a skin opens while none is open;
// anything else is refused.
#include <cstdint>
#include <filesystem>

#include "case_name.h"
#include "skin/rgba_picture.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "window/picture_drop.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using window::DroppedFile;

// One list of dropped paths and the kind expected for it. The expected path needs no field of its
// own, since the test derives it from the kind and the list.
struct DroppedFileCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(DroppedFileCase)
    std::vector<std::string> paths;
    DroppedFile::Kind kind;
};

class DroppedFileOfTest : public ::testing::TestWithParam<DroppedFileCase> {};

TEST_P(DroppedFileOfTest, TellsTheKindByTheExtension) {
    const DroppedFileCase& c = GetParam();
    // No file is written for these cases, so the kind has to come from the names alone. Two paths
    // give None even though each of them would be a picture by itself.
    const DroppedFile file = window::DroppedFileOf(c.paths);
    EXPECT_EQ(file.kind, c.kind);
    // None must come with an empty path. The condition also keeps front() from being called on the
    // empty list of the case "nothing", which would be undefined.
    EXPECT_EQ(file.path, c.kind == DroppedFile::None ? "" : c.paths.front());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Drops, DroppedFileOfTest, ::testing::Values(
    DroppedFileCase{"bmp", {"/s/new.bmp"}, DroppedFile::Picture},
    DroppedFileCase{"png_upper_case", {"/s/new.PNG"}, DroppedFile::Picture},
    DroppedFileCase{"gcf_mixed_case", {"/s/night.Gcf"}, DroppedFile::Skin},
    DroppedFileCase{"other_extension", {"/s/notes.txt"}, DroppedFile::None},
    DroppedFileCase{"extension_not_last", {"/s/new.bmp.txt"}, DroppedFile::None},
    DroppedFileCase{"no_dot", {"/s/newbmp"}, DroppedFile::None},
    DroppedFileCase{"two_files", {"/s/new.bmp", "/s/other.bmp"}, DroppedFile::None},
    DroppedFileCase{"nothing", {}, DroppedFile::None},
    DroppedFileCase{"name_beyond_ascii", {"C:\\Bilder\\\u043d\u043e\u0447\u044c \u00e4.PNG"}, DroppedFile::Picture}),
    CaseName<DroppedFileCase>);
// clang-format on

enum class State { NoSkin, Selected, NoneSelected };

struct AcceptCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(AcceptCase)
    State state;
    std::vector<std::string> files;  // names in the temporary folder
    // Matters for pictures only: the same picture is wanted over the panel and refused beside it,
    // while a skin on an empty window is wanted in both places.
    bool overPanel;
    bool accepted;
};

class AcceptsDrop : public WindowTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptsDrop, WantsAPictureOnThePanelOrASkinOnAnEmptyWindow) {
    const AcceptCase& c = GetParam();
    if (c.state == State::Selected) open(SkinOfPictures(2));
    // The load fails at its second picture, so the skin is recorded but no row is selected. A
    // dropped picture then has nothing to replace, and a dropped skin is refused because one is
    // already recorded.
    if (c.state == State::NoneSelected) open(SkinFailingAt(1));
    std::vector<std::string> paths;
    // Only names are built here and no file is created, so the answer given while dragging must
    // not depend on opening or reading the files.
    for (const std::string& name : c.files) paths.push_back(path(name));
    EXPECT_EQ(manager.acceptsDrop(paths, c.overPanel), c.accepted);
    // Accepted drops are carried out by PictureDrop and SkinDrop, which write real files first.
    if (c.accepted) return;
    // A drop refused while dragging does nothing if it is made all the same.
    const std::string recorded = manager.document().path();
    // Opening a skin has already shown a message. Unless it is cleared, the check for an empty
    // list below fails in every state but NoSkin.
    forgetShown();
    manager.dropFiles(paths, c.overPanel);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(manager.document().path(), recorded);
    EXPECT_EQ(manager.unsavedReplacements(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Drops, AcceptsDrop, ::testing::Values(
    AcceptCase{"picture_on_the_panel", State::Selected, {"new.bmp"}, true, true},
    AcceptCase{"png_on_the_panel", State::Selected, {"new.png"}, true, true},
    AcceptCase{"picture_off_the_panel", State::Selected, {"new.bmp"}, false, false},
    AcceptCase{"picture_without_a_selected_row", State::NoneSelected, {"new.bmp"}, true, false},
    AcceptCase{"picture_without_a_skin", State::NoSkin, {"new.bmp"}, true, false},
    AcceptCase{"two_pictures", State::Selected, {"new.bmp", "new.png"}, true, false},
    AcceptCase{"text_file", State::Selected, {"notes.txt"}, true, false},
    AcceptCase{"skin_on_an_empty_window", State::NoSkin, {"night.gcf"}, false, true},
    AcceptCase{"skin_on_the_panel_of_an_empty_window", State::NoSkin, {"night.gcf"}, true, true},
    AcceptCase{"skin_while_one_is_open", State::Selected, {"other.gcf"}, false, false},
    AcceptCase{"skin_after_a_failed_load", State::NoneSelected, {"other.gcf"}, true, false}),
    CaseName<AcceptCase>);
// clang-format on

// A 7 x 5 picture: red in the first pixel, the rest blue; alpha as given.
skin::RgbaPicture Drawing(uint32_t firstAlpha, uint32_t restAlpha, bool hasAlpha) {
    // Each pixel holds alpha in its top byte, then red, green and blue. Alpha 0x80 gives a first
    // pixel of 0x80FF0000, and alpha 0 gives 0x000000FF for the other 34, which keep their blue
    // although fully transparent.
    skin::RgbaPicture picture{7, 5, std::vector<uint32_t>(35, (restAlpha << 24) | 0x0000FFu), hasAlpha};
    picture.pixels[0] = (firstAlpha << 24) | 0xFF0000u;
    return picture;
}

// The PNG kinds differ in whether the picture is marked as having alpha and whether a pixel makes
// use of it. Only TransparentPng does both, and only it is expected to be stored with 32 bits per
// pixel.
enum class Kind { Bmp, OpaquePng, OpaquePngWithAlphaChannel, TransparentPng };

struct ReplaceCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(ReplaceCase)
    Kind kind;
    bool answer;
};

class PictureDrop : public WindowTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(PictureDrop, ReplacesTheSelectedPictureAfterTheQuestion) {
    const ReplaceCase& c = GetParam();
    open(SkinOfPictures(3));
    select(1);
    // A copy, not a reference: the drop may change the entry, and the case answered with No
    // compares against the old record length.
    const skin::PictureEntry before = entry(1);
    skin::RgbaPicture drawn;
    std::string file;
    switch (c.kind) {
    case Kind::Bmp: file = write("new.BMP", Bmp24(7, 5, 3)); break;
    case Kind::OpaquePng: drawn = Drawing(0xFF, 0xFF, false); break;
    case Kind::OpaquePngWithAlphaChannel: drawn = Drawing(0xFF, 0xFF, true); break;
    case Kind::TransparentPng: drawn = Drawing(0x80, 0x00, true); break;
    }
    // For a BMP, drawn is still the empty default and the file is already written. The BMP is also
    // 7 x 5, so the size checks below hold for every kind.
    if (c.kind != Kind::Bmp) file = write("new.png", skinpng::EncodePng(drawn));
    forgetShown();
    // The question is asked and answered inside dropFiles, so its answer has to be queued before
    // the call.
    ui.yesNoAnswers.push_back(c.answer);
    ASSERT_TRUE(manager.acceptsDrop({file}, true));
    manager.dropFiles({file}, true);

    EXPECT_EQ(ui.shown, std::vector<Shown>({QuestionShown("Replace Img-2 with " + file + "?", kTitle,
                                                          window::QuestionIcon::Question)}));
    const skin::PictureEntry& after = entry(1);
    if (!c.answer) {
        EXPECT_FALSE(after.replaced);
        EXPECT_EQ(after.recordLength, before.recordLength);
        // The record is four bytes longer than the picture data, and the label shows the data
        // alone. The same 4 is taken off or added wherever the tests compare a record length.
        EXPECT_EQ(view.label(window::ValueLabel::PictureLength), std::to_string(before.recordLength - 4) + kBytes);
        EXPECT_EQ(manager.unsavedReplacements(), 0);
        return;
    }
    // As Upload does: the entry, the panel and the labels.
    EXPECT_TRUE(after.replaced);
    EXPECT_EQ(after.width, 7);
    EXPECT_EQ(after.height, 5);
    EXPECT_EQ(view.label(window::ValueLabel::PictureSize), "7 x 5");
    // The label ends in kByteWord after a replacement, whereas the untouched entry above still
    // shows kBytes.
    EXPECT_EQ(view.label(window::ValueLabel::PictureLength), std::to_string(after.recordLength - 4) + kByteWord);
    EXPECT_EQ(view.picture.toRgb32(), after.picture.toRgb32());
    EXPECT_EQ(manager.unsavedReplacements(), 1);
    switch (c.kind) {
    case Kind::Bmp:
        // Stored as it is.
        EXPECT_EQ(after.recordLength, testsupport::readFile(file).size() + 4);
        break;
    case Kind::OpaquePng:
    case Kind::OpaquePngWithAlphaChannel:
        // Full alpha everywhere carries no information, so both opaque kinds end as 24 bits.
        // Reading them back gives alpha 0xFF again, which is why the pixels still equal the
        // drawing.
        EXPECT_EQ(after.picture.bitsPerPixel(), 24);
        EXPECT_EQ(skin::ToRgba(after.picture).pixels, drawn.pixels);
        // 54 bytes of BMP headers and 5 rows of 24 make 174, and the record's four extra bytes
        // bring it to 178.
        EXPECT_EQ(after.recordLength, 4 + 54 + 5 * 24);  // uncompressed rows of 21 + 3 bytes
        break;
    case Kind::TransparentPng: {
        EXPECT_EQ(after.picture.bitsPerPixel(), 32);
        const skin::RgbaPicture stored = skin::ToRgba(after.picture);
        EXPECT_TRUE(stored.hasAlpha);
        // Compares colour as well as alpha, so the blue under the fully transparent pixels must
        // survive the PNG and the conversion.
        EXPECT_EQ(stored.pixels, drawn.pixels);
        break;
    }
    }
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, PictureDrop, ::testing::Values(
    ReplaceCase{"bmp_yes", Kind::Bmp, true},
    ReplaceCase{"bmp_no", Kind::Bmp, false},
    ReplaceCase{"png_yes", Kind::OpaquePng, true},
    ReplaceCase{"png_opaque_alpha_channel_yes", Kind::OpaquePngWithAlphaChannel, true},
    ReplaceCase{"png_transparent_yes", Kind::TransparentPng, true},
    ReplaceCase{"png_no", Kind::TransparentPng, false}),
    CaseName<ReplaceCase>);
// clang-format on

using PictureDropFailure = WindowTest;

// The name alone gets the file past the drop check and to the question. Its content is decoded
// only after Yes, so the question comes first and the failure second.
TEST_F(PictureDropFailure, FileThatDoesNotDecodeLeavesTheEntry) {
    open(SkinOfPictures(2));
    const std::string file = write("fake.png", Bmp24(3, 3));  // a BMP named as a PNG
    forgetShown();
    ui.yesNoAnswers.push_back(true);
    manager.dropFiles({file}, true);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].kind, Shown::Question);
    EXPECT_EQ(ui.shown[1].kind, Shown::Failure);
    // rfind from position 0 tests for a prefix. The detail in the parentheses is left open, and
    // the whole text is printed if the check fails.
    EXPECT_EQ(ui.shown[1].text.rfind("PNG image is not valid (", 0), 0u) << ui.shown[1].text;
    EXPECT_FALSE(entry(0).replaced);
    EXPECT_EQ(view.label(window::ValueLabel::PictureSize), "2 x 3");
    EXPECT_EQ(manager.unsavedReplacements(), 0);
}

// A BMP file cut short becomes no picture, whether it comes by Upload or by
// a drop: the failure display shows the read error, and the entry, the panel
// and the exit question stay as they were. A file with every byte gone (an
// empty file) is no picture either.
enum class Route { Upload, Drop };

struct CutFileCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(CutFileCase)
    Route route;
    size_t missingBytes;  // SIZE_MAX: all of them
    // Cases that give no fourth value expect this text; the empty files override it.
    const char* shown = "Stream read error.";
};

class CutPictureFile : public WindowTest, public ::testing::WithParamInterface<CutFileCase> {};

TEST_P(CutPictureFile, IsRefusedWithTheReadError) {
    const CutFileCase& c = GetParam();
    open(SkinOfPictures(2));
    select(1);
    const skin::PictureEntry before = entry(1);
    // A row of 66 pixels takes 198 bytes and is padded to 200, so the cases cut 50 * 200 bytes for
    // all the rows and 25 * 200 for half of them.
    std::vector<unsigned char> bytes = Bmp24(66, 50);
    // SIZE_MAX has to be tested before the subtraction: unsigned arithmetic would wrap and make
    // the file one byte longer instead of empty.
    bytes.resize(c.missingBytes == SIZE_MAX ? 0 : bytes.size() - c.missingBytes);
    const std::string file = write("cut.bmp", bytes);
    forgetShown();
    if (c.route == Route::Upload) {
        ui.fileAnswers.push_back(file);
        manager.Button2Click();
    } else {
        ui.yesNoAnswers.push_back(true);
        manager.dropFiles({file}, true);
    }
    ASSERT_FALSE(ui.shown.empty());
    // The failure display's form of the failure, as for any other.
    EXPECT_EQ(ui.shown.back(), FailureShown(c.shown));
    EXPECT_FALSE(entry(1).replaced);
    EXPECT_EQ(entry(1).recordLength, before.recordLength);
    EXPECT_EQ(view.label(window::ValueLabel::PictureSize), "3 x 4");
    EXPECT_EQ(view.label(window::ValueLabel::PictureLength), std::to_string(before.recordLength - 4) + kBytes);
    EXPECT_EQ(manager.unsavedReplacements(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, CutPictureFile, ::testing::Values(
    CutFileCase{"upload_one_byte_short", Route::Upload, 1},
    CutFileCase{"upload_rows_gone", Route::Upload, 50 * 200},
    CutFileCase{"drop_one_byte_short", Route::Drop, 1},
    CutFileCase{"drop_half_the_rows", Route::Drop, 25 * 200},
    CutFileCase{"upload_empty", Route::Upload, SIZE_MAX, "Bitmap image is not valid."},
    CutFileCase{"drop_empty", Route::Drop, SIZE_MAX, "Bitmap image is not valid."}),
    CaseName<CutFileCase>);
// clang-format on

struct SkinDropCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(SkinDropCase)
    bool folder;  // a folder named as a skin
    std::string message;
    std::string caption;
};

class SkinDrop : public WindowTest, public ::testing::WithParamInterface<SkinDropCase> {};

TEST_P(SkinDrop, OpensAsTheOpenCommandDoesWithoutItsDialog) {
    const SkinDropCase& c = GetParam();
    const std::string skinPath = path("night.GCF");
    // The extension is all that the drop check sees, so the folder is taken for a skin and fails
    // only when it is opened.
    if (c.folder) std::filesystem::create_directory(skin::PathFromUtf8(skinPath));
    else write("night.GCF", SkinOfPictures(3).bytes);
    manager.dropFiles({skinPath}, false);
    // The whole list is compared, so an Open dialog or a question before the message would fail
    // the test.
    EXPECT_EQ(ui.shown, std::vector<Shown>({MessageShown(c.message, c.caption)}));
    // Recorded as the Open command records it: Open is off for the rest of
    // the run once a skin loaded; a drop that loaded nothing records nothing.
    EXPECT_EQ(manager.document().path(), c.folder ? "" : skinPath);
    EXPECT_EQ(manager.itemEnabled(window::MenuCommand::Open), c.folder);
    // Dropping the same path again is refused once the skin is recorded, but still wanted after
    // the folder, which left the window without a skin.
    EXPECT_EQ(manager.acceptsDrop({skinPath}, false), c.folder);
    if (!c.folder) {
        EXPECT_EQ(view.listNames, std::vector<std::string>({"Img-1", "Img-2", "Img-3"}));
        EXPECT_EQ(view.selectedRow, 0);
        EXPECT_EQ(view.label(window::ValueLabel::PictureSize), "2 x 3");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Skins, SkinDrop, ::testing::Values(
    SkinDropCase{"skin", false, "Done. File was opened!", "Info"},
    SkinDropCase{"folder_named_as_a_skin", true, "Can't open file!", "Error"}),
    CaseName<SkinDropCase>);
// clang-format on

}  // namespace
}  // namespace windowtest
