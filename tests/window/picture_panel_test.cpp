// The picture panel: what a selection shows, downloading the selected picture
// (as BMP or PNG) and replacing it by a file.
#include <algorithm>
#include <filesystem>

#include "case_name.h"
#include "skin/bitmap.h"
#include "skin/picture_table.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

// A times of zero or less gives an empty string; repeated("AB", 16) gives the 32 hex digits of a
// 16-byte identifier.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Taken by value, so the caller's list keeps its order and a braced list can be passed straight
// in.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A case describes one record to build and the three label texts its selection must give. The
// length shown is the length field less 4: a 70-byte BMP is stored with 74 and reads "70 bytes",
// while a field of 4 reads "0 bytes".
struct SelectionCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(SelectionCase)
    std::vector<unsigned char> id;
    int lengthField;  // the record's length field; -1: 4 + the BMP's length
    uint16_t width;   // the record's own fields
    uint16_t height;
    std::string idText;
    std::string lengthText;
    std::string sizeText;
};

class PictureSelection : public WindowTest, public ::testing::WithParamInterface<SelectionCase> {};

// The case's entry goes second, behind a plain picture that Open selects, so select(1) is a real
// change of row and matching labels cannot be left over from Open.
TEST_P(PictureSelection, ShowsTheEntrysIdentifierLengthAndDimensions) {
    const SelectionCase& c = GetParam();
    testsupport::SkinBuilder builder;
    builder.addPicture({});  // Img-1, selected by Open
    skin::PictureId identifier{};
    // An id shorter than the identifier leaves the rest at the zeros set above: five bytes give
    // "00010F10FF" and 22 more zeros. A longer one would be copied past the end.
    std::copy(c.id.begin(), c.id.end(), identifier.begin());
    testsupport::RecordSpec record{c.lengthField < 0 ? Bmp24(2, 2) : std::vector<unsigned char>{}, c.width, c.height};
    if (c.lengthField >= 0) record.lengthField = uint32_t(c.lengthField);
    builder.addEntry(builder.addRecord(record), identifier);
    open(builder.build());
    select(1);
    EXPECT_EQ(view.pictureLabels(), std::vector<std::string>({c.idText, c.lengthText, c.sizeText}));
    EXPECT_EQ(view.picture.toRgb32(), entry(1).picture.toRgb32());
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});
}

// The BMP is 2 x 2 pixels, 70 bytes; the record's own width and height are shown as stored.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Entries, PictureSelection, ::testing::Values(
    SelectionCase{"leading_zeros_and_FF", {0x00, 0x01, 0x0F, 0x10, 0xFF}, -1, 800, 480,
                  "00010F10FF" + std::string(22, '0'), "70 bytes", "800 x 480"},
    SelectionCase{"upper_case_letters", std::vector<unsigned char>(16, 0xAB), -1, 2, 2,
                  repeated("AB", 16), "70 bytes", "2 x 2"},
    SelectionCase{"length_field_4_without_a_BMP", std::vector<unsigned char>(16, 0x0A), 4, 65535, 1,
                  repeated("0A", 16), "0 bytes", "65535 x 1"}),
    CaseName<SelectionCase>);
// clang-format on

using PicturePanel = WindowTest;

// A click report with no row selected arrives as row -1. The labels to compare are taken after
// Open, which has already selected the first picture, 2 pixels wide.
TEST_F(PicturePanel, SelectionReportWithoutASelectedRowChangesNothing) {
    open(SkinOfPictures(2));
    const std::vector<std::string> before = view.pictureLabels();
    manager.ListBox1Click(-1);
    EXPECT_EQ(view.pictureLabels(), before);
    EXPECT_EQ(view.picture.width(), 2);
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});
}

// A replacement's length reads " байт" until the picture is selected again.
TEST_F(PicturePanel, UploadReplacesTheEntryInMemory) {
    const std::string skinPath = open(SkinOfPictures(3));
    const std::vector<unsigned char> skinBefore = testsupport::readFile(skinPath);
    select(1);
    const std::string idBefore = view.label(window::ValueLabel::PictureId);
    // 14 + 40 header bytes + 113 rows of 8 bytes = 958 bytes.
    const std::vector<unsigned char> replacement = Bmp24(2, 113, 9);
    ASSERT_EQ(replacement.size(), 958u);
    // Drops what Open reported, so that the check below sees the upload's dialog alone: a
    // successful replacement raises no message box.
    forgetShown();
    upload(1, replacement);

    const std::vector<Shown> dialog = {{.kind = Shown::OpenDialog, .filter = "*.bmp", .initial = "", .title = "Open"}};
    EXPECT_EQ(ui.shown, dialog);
    EXPECT_EQ(view.pictureLabels(), std::vector<std::string>({idBefore, "958" + kByteWord, "2 x 113"}));
    EXPECT_EQ(view.picture.width(), 2);
    EXPECT_EQ(view.picture.height(), 113);
    EXPECT_EQ(view.picture.toRgb32(), skin::Bitmap::decode(replacement).toRgb32());
    EXPECT_EQ(view.listNames, std::vector<std::string>({"Img-1", "Img-2", "Img-3"}));
    EXPECT_EQ(entry(1).width, 2);
    EXPECT_EQ(entry(1).height, 113);
    // The record length counts 4 bytes more than the BMP: 958 + 4 = 962.
    EXPECT_EQ(entry(1).recordLength, 962u);
    EXPECT_EQ(manager.unsavedReplacements(), 1);
    EXPECT_EQ(testsupport::readFile(skinPath), skinBefore);  // only memory changes

    // Moving away and back makes the panel take its labels from the entry again, which turns the
    // length from the upload's wording, kByteWord, into the usual kBytes.
    select(0);
    select(1);
    EXPECT_EQ(view.pictureLabels(), std::vector<std::string>({idBefore, "958" + kBytes, "2 x 113"}));

    // A click on the row already selected shows it afresh too.
    upload(1, replacement);
    EXPECT_EQ(view.label(window::ValueLabel::PictureLength), "958" + kByteWord);
    select(1);
    EXPECT_EQ(view.label(window::ValueLabel::PictureLength), "958" + kBytes);
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});
}

TEST_F(PicturePanel, UploadCancelledChangesNothing) {
    open(SkinOfPictures(2));
    // Open has selected row 0, so the button gets as far as the dialog, which this queued nullopt
    // answers as cancelled.
    ui.fileAnswers.push_back(std::nullopt);
    manager.Button2Click();
    // Picture 0 is 2 x 3: a row of 6 bytes is padded to 8, so the BMP has 54 + 3 * 8 = 78 bytes.
    // The label keeps the wording of a selection, not that of an upload.
    EXPECT_EQ(view.label(window::ValueLabel::PictureLength), std::to_string(Bmp24(2, 3).size()) + kBytes);
    EXPECT_FALSE(entry(0).replaced);
    EXPECT_EQ(manager.unsavedReplacements(), 0);
}

TEST_F(PicturePanel, UploadWithoutASelectedRowAsksNothing) {
    manager.Button2Click();  // no skin
    open(SkinFailingAt(1));  // names listed, none selected
    forgetShown();
    // The list is not empty here, so the button has to go by the selected row and not by the
    // presence of names.
    manager.Button2Click();
    EXPECT_TRUE(ui.shown.empty());
}

// A case writes content to a file or, with exists false, hands over the path of a file that is not
// there. A sparseSize above 0 needs exists true, because resize_file throws for a missing file.
struct UploadFailureCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(UploadFailureCase)
    std::vector<unsigned char> content;
    bool exists;
    uint64_t sparseSize;  // the file is extended to this size (0: as written)
    std::string message;  // "%s": the chosen path
};

class UploadFailure : public WindowTest, public ::testing::WithParamInterface<UploadFailureCase> {};

TEST_P(UploadFailure, LeavesTheEntryAsItWas) {
    const UploadFailureCase& c = GetParam();
    open(SkinOfPictures(2));
    // A copy, so that a change made to the entry in memory shows up as a difference below.
    const skin::PictureEntry before = entry(0);
    const std::vector<std::string> labelsBefore = view.pictureLabels();
    // Opening may already have caused refills, so the count is compared with its value at this
    // point and not with zero.
    const int refillsBefore = view.overviewRefills;
    const std::string chosen = c.exists ? write("bad.bmp", c.content) : path("missing.bmp");
    // Extending the file sets its size without the test writing that many bytes; the added part
    // reads as zeros.
    if (c.sparseSize > 0) std::filesystem::resize_file(skin::PathFromUtf8(chosen), c.sparseSize);
    ui.fileAnswers.push_back(chosen);
    manager.Button2Click();

    std::string message = c.message;
    // The temporary folder is known only at run time, so the expected text carries a placeholder.
    // The first "%s" is filled in, and a message without one is used as it is.
    if (const size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, chosen);
    EXPECT_EQ(ui.failures(), std::vector<Shown>({FailureShown(message)}));
    EXPECT_EQ(entry(0).recordLength, before.recordLength);
    EXPECT_EQ(entry(0).width, before.width);
    EXPECT_EQ(entry(0).height, before.height);
    EXPECT_EQ(entry(0).picture.toRgb32(), before.picture.toRgb32());
    EXPECT_FALSE(entry(0).replaced);
    EXPECT_EQ(view.pictureLabels(), labelsBefore);
    EXPECT_EQ(view.picture.width(), 2);
    EXPECT_EQ(manager.unsavedReplacements(), 0);
    EXPECT_TRUE(view.overviewPicturesChanged.empty());
    EXPECT_EQ(view.overviewRefills, refillsBefore);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, UploadFailure, ::testing::Values(
    UploadFailureCase{"not_a_BMP", {'P', 'K', 3, 4, ' ', 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, true, 0,
                      "Bitmap image is not valid."},
    UploadFailureCase{"typed_name_of_a_missing_file", {}, false, 0, "Cannot open file %s."},
    // No bytes are no picture: an empty picture saved into a skin leaves
    // its place on the device's screen blank.
    UploadFailureCase{"empty_file", {}, true, 0, "Bitmap image is not valid."},
    // Refused from its size alone, before any byte is read.
    UploadFailureCase{"longer_than_a_record", {'B', 'M'}, true, skin::kMaxRecordBmpLength + 1,
                      "Picture file too large for a skin record: %s."}),
    CaseName<UploadFailureCase>);
// clang-format on

struct DownloadCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(DownloadCase)
    std::string typed;  // empty: the suggested name as it is
    std::string type;   // the type left selected; empty: the first, BMP
    std::string written;
};

class Download : public WindowTest, public ::testing::WithParamInterface<DownloadCase> {};

// An ending that matches the chosen type in any letter case is kept as typed; otherwise the type's
// extension is added, not swapped in. With BMP selected "pic.Bmp" stays and "pic.png" becomes
// "pic.png.bmp"; with PNG selected "pic.bmp" becomes "pic.bmp.png".
TEST_P(Download, WritesTheSelectedPictureUnderTheNameRule) {
    const DownloadCase& c = GetParam();
    open(SkinOfPictures(7));
    select(6);
    forgetShown();
    ui.fileAnswers.push_back(path(c.typed.empty() ? "Img-7.bmp" : c.typed));
    if (!c.type.empty()) ui.typeAnswers.push_back(c.type);
    manager.Button1Click();

    // The suggestion ends in .bmp for the PNG cases too, because the type is chosen inside the
    // dialog, after the suggestion was made.
    const std::vector<Shown> dialog = {{.kind = Shown::SaveDialog,
                                        .filter = "*.bmp",
                                        .initial = "Img-7.bmp",
                                        .otherTypes = {"*.png"},
                                        .title = "Save As"}};
    EXPECT_EQ(ui.shown, dialog);  // no message follows
    // The place of the written name varies by case: "Img-7.bmp" sorts before "night.gcf" but
    // "pic.bmp" after it. Comparing the whole folder also shows that no second file was written.
    EXPECT_EQ(testsupport::listing(dir.path()), sorted({"night.gcf", c.written}));
    const std::vector<unsigned char> bytes = testsupport::readFile(path(c.written));
    // The picture is 8 x 9 pixels.
    if (c.type == "*.png") {
        // Decoding the file and comparing pixels with the entry ties the check to the picture, not
        // to how the encoder packed its bytes.
        const skin::RgbaPicture png = skinpng::DecodePng(bytes);
        EXPECT_EQ(png.width, 8u);
        EXPECT_EQ(png.pixels, entry(6).picture.toRgb32());
    } else {
        const skin::Bitmap bmp = skin::Bitmap::decode(bytes);
        EXPECT_EQ(bmp.width(), 8);
        EXPECT_EQ(bmp.height(), 9);
        EXPECT_EQ(bmp.bitsPerPixel(), 24);
        EXPECT_EQ(bmp.toRgb32(), entry(6).picture.toRgb32());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, Download, ::testing::Values(
    DownloadCase{"suggested", "", "", "Img-7.bmp"},
    DownloadCase{"no_extension", "pic", "", "pic.bmp"},
    DownloadCase{"extension_in_other_case", "pic.Bmp", "", "pic.Bmp"},
    DownloadCase{"other_extension", "pic.png", "", "pic.png.bmp"},
    DownloadCase{"png_no_extension", "pic", "*.png", "pic.png"},
    DownloadCase{"png_extension_in_other_case", "pic.PNG", "*.png", "pic.PNG"},
    DownloadCase{"png_other_extension", "pic.bmp", "*.png", "pic.bmp.png"}),
    CaseName<DownloadCase>);
// clang-format on

TEST_F(PicturePanel, DownloadCancelledWritesNothing) {
    open(SkinOfPictures(1));
    ui.fileAnswers.push_back(std::nullopt);
    manager.Button1Click();
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>({"night.gcf"}));
    EXPECT_EQ(ui.boxes().size(), 1u);  // Open's message only
}

// With names in the list, a missing selection is an error that quotes the index -1. The failure is
// the sole thing shown, so no file name was asked for first. With an empty list the same click is
// silent, as the next test has it.
TEST_F(PicturePanel, DownloadWithNamesButNoSelectionFailsBeforeAnyDialog) {
    open(SkinFailingAt(1));
    forgetShown();
    manager.Button1Click();
    EXPECT_EQ(ui.shown, std::vector<Shown>({FailureShown("List index out of bounds (-1)")}));
}

TEST_F(PicturePanel, DownloadWithAnEmptyListDoesNothing) {
    manager.Button1Click();
    openPath(path("missing.gcf"));
    // Drops the message of the failed open, so that anything shown afterwards would come from the
    // click.
    forgetShown();
    manager.Button1Click();
    EXPECT_TRUE(ui.shown.empty());
}

// The picture that failed to decode is listed: selecting it shows the empty
// picture, downloading it writes an empty file, and it can be replaced.
TEST_F(PicturePanel, EntryThatNeverDecodedShowsTheEmptyPicture) {
    open(SkinFailingAt(1));
    select(1);
    EXPECT_TRUE(view.picture.empty());
    // The size label comes from the record's own fields, which are known although the picture was
    // not decoded; hence "4 x 4" beside an empty picture.
    EXPECT_EQ(view.label(window::ValueLabel::PictureSize), "4 x 4");
    ui.fileAnswers.push_back(path("Img-2.bmp"));
    manager.Button1Click();
    EXPECT_EQ(testsupport::readFile(path("Img-2.bmp")), std::vector<unsigned char>{});
    upload(1, Bmp24(5, 6));
    EXPECT_EQ(view.picture.width(), 5);
    EXPECT_EQ(view.label(window::ValueLabel::PictureSize), "5 x 6");
    // Nothing was cleared since the open, so a single failure means that the selection, the
    // download of an empty file and the replacement added none.
    EXPECT_EQ(ui.failures().size(), 1u);  // the load's only
}

}  // namespace
}  // namespace windowtest
