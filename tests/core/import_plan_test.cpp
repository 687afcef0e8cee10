// The folder import: what the plan says for each kind of file, the fourth
// byte of 32-bit pictures, and what ApplyImport changes.

#include "skin/import_plan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "skin/bmp_fields.h"
#include "skin/byte_stream.h"
#include "skin/keep_format.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

using namespace skin;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Runs the picture through its own encoder into memory and takes the buffer. Two pictures can then
// be compared byte for byte, which also catches differences in headers or colour table that a
// comparison of pixels would miss.
Bytes encodingOf(const Bitmap& picture) {
    MemoryStream out;
    picture.encode(out);
    return out.take();
}

// A picture of the given size whose every pixel is (seed, x, y) scrambled.
RgbaPicture pattern(uint32_t width, uint32_t height, uint32_t seed, std::optional<uint8_t> alpha = std::nullopt) {
    // Pixels are appended row by row from the top, so pixel (x, y) ends up at index y * width + x.
    // Passing an alpha, even 0, sets hasAlpha; leaving it out does not.
    RgbaPicture p{.width = width, .height = height, .pixels = {}, .hasAlpha = alpha.has_value()};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // With an alpha given, the value rises by one per column: 0x30 over four columns gives
            // 0x30, 0x31, 0x32, 0x33 in each row. The sum is made in 32 bits and cut to a byte
            // when the pixel is packed.
            const uint32_t a = alpha ? uint32_t{*alpha} + x : 0xFF;
            // Packs the fourth byte on top and the three channels below it. With seed 77 and no
            // alpha, pixel (1, 0) has channels 41 + 77 = 118, 77 and 77 * 3 = 231, so it is
            // 0xFF764DE7.
            p.pixels.push_back((a & 0xFF) << 24 | ((x * 41 + seed) & 0xFF) << 16 | ((y * 67 + seed) & 0xFF) << 8 |
                               ((x * y + seed * 3) & 0xFF));
        }
    }
    return p;
}

// ---- the fourth byte of 32-bit pictures ----

struct FourthByteCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    // Needs eight entries, since the test reads one for each pixel of the stored picture; entry y
    // * 4 + x belongs to pixel (x, y).
    std::vector<uint8_t> stored;    // fourth bytes of the stored 4 x 2 picture, rows top to bottom
    bool sourceAlpha = false;       // the source carries alpha 0x30 + x
    bool resized = false;           // the source is 5 x 2
    // Eight entries, or ten when resized, because the result has the size of the source and not
    // that of the stored picture.
    std::vector<uint8_t> expected;  // fourth bytes of the result, rows top to bottom
};

// Holds no state of its own: each case builds both pictures from its parameter and needs no skin
// file.
class FourthByteTest : public testing::TestWithParam<FourthByteCase> {};

// Builds a 32-bit stored picture with the case's fourth bytes, encodes a source picture in its
// format, then reads the fourth bytes straight from the resulting BMP, so that no decoder stands
// between the result and the check.
TEST_P(FourthByteTest, ComesFromTheSourcesAlphaOrTheStoredPicture) {
    const FourthByteCase& c = GetParam();
    // The alpha of 0 is there to make the picture carry alpha, so that it encodes to 32 bits, as
    // asserted below. The values themselves are overwritten by the loop.
    RgbaPicture storedPixels = pattern(4, 2, 9, 0);
    for (size_t i = 0; i < storedPixels.pixels.size(); ++i)
        storedPixels.pixels[i] = (storedPixels.pixels[i] & 0xFFFFFFu) | uint32_t{c.stored[i]} << 24;
    const Bitmap stored = Bitmap::decode(EncodeRgbaAsBmp(storedPixels));
    ASSERT_EQ(stored.bitsPerPixel(), 32);

    // Seed 77 instead of 9 gives the source other colours than the stored picture, so the two are
    // not the same picture even where the size is equal. Without sourceAlpha the source says
    // nothing of the fourth byte, and it has to come from the stored picture.
    const RgbaPicture source =
        c.sourceAlpha ? pattern(c.resized ? 5 : 4, 2, 77, 0x30) : pattern(c.resized ? 5 : 4, 2, 77);
    const KeptFormat kept = EncodeInStoredFormat(stored, source);
    // The fourth bytes as stored: 4-byte pixels, rows bottom-up after the headers.
    const uint32_t width = c.resized ? 5 : 4;
    // The start of the pixels is read from the BMP header as a little-endian number rather than
    // assumed, so the check holds whatever size the headers have.
    const size_t pixelOffset = loadU32LE(kept.bmp.data() + bmp::kPixelOffsetField);
    // BMP rows are padded to a multiple of 4 bytes, which 4-byte pixels always fill, so there is
    // no padding to count: 5 x 2 pixels take 40 bytes. The assertion also keeps the indexes of the
    // loop below inside the buffer.
    ASSERT_EQ(kept.bmp.size(), pixelOffset + 4 * width * 2);
    std::vector<uint8_t> fourth;
    for (size_t y = 0; y < 2; ++y) {
        // 1 - y turns a row counted from the top into its place in the file, and + 3 picks the
        // last byte of the pixel. At width 4 the pixel x = 2 of the top row is read at 4 * (4 * 1
        // + 2) + 3 = 27 bytes past the offset.
        for (size_t x = 0; x < width; ++x) fourth.push_back(kept.bmp[pixelOffset + 4 * (width * (1 - y) + x) + 3]);
    }
    EXPECT_EQ(fourth, c.expected);
    EXPECT_EQ(kept.inexactPixels, 0u) << "32 bits show every colour";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FourthByteTest, testing::Values(
    FourthByteCase{.name = "clear_stays_clear", .stored = {0, 0, 0, 0, 0, 0, 0, 0},
                   .expected = {0, 0, 0, 0, 0, 0, 0, 0}},
    FourthByteCase{.name = "kept_per_pixel", .stored = {1, 2, 3, 4, 5, 6, 7, 8},
                   .expected = {1, 2, 3, 4, 5, 6, 7, 8}},
    FourthByteCase{.name = "resized_takes_most_common", .stored = {9, 200, 200, 1, 200, 9, 200, 3}, .resized = true,
                   .expected = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200}},
    FourthByteCase{.name = "opaque_stays_opaque_when_resized", .stored = {255, 255, 255, 255, 255, 255, 255, 0},
                   .resized = true, .expected = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    FourthByteCase{.name = "source_alpha_wins", .stored = {1, 2, 3, 4, 5, 6, 7, 8}, .sourceAlpha = true,
                   .expected = {0x30, 0x31, 0x32, 0x33, 0x30, 0x31, 0x32, 0x33}},
    FourthByteCase{.name = "source_alpha_resized", .stored = {0, 0, 0, 0, 0, 0, 0, 0}, .sourceAlpha = true,
                   .resized = true, .expected = {0x30, 0x31, 0x32, 0x33, 0x34, 0x30, 0x31, 0x32, 0x33, 0x34}}),
    [](const testing::TestParamInfo<FourthByteCase>& param) { return std::string(param.param.name); });
// clang-format on

// ---- the plan ----

// A "PNG" decoder for the core's tests: the files named .png hold BMP bytes.
RgbaPicture decodeTestPng(const Bytes& bytes) { return ToRgba(Bitmap::decode(bytes)); }

// Gives each test a loaded skin of nine pictures and an empty import folder beside it. A test
// writes files into the folder, plans the import and checks the rows. Rows and entries count from
// 0 and file names from 1, so row 5 is Img-6.
class ImportPlanTest : public testing::Test {
protected:
    // The order matters: the skin has to be on disk before it is loaded. A failed load ends SetUp,
    // and GoogleTest then skips the test body.
    void SetUp() override {
        SkinBuilder builder;
        for (const BmpSpec& spec : specs) builder.addPicture(spec);
        skinPath = builder.build().writeTo(dir.file("night.gcf"));
        ASSERT_EQ(LoadSkin(doc, skinPath), LoadResult::Loaded);
        // The folder has to exist even for tests that write few files, because planning from a
        // missing folder is a failure and not an empty plan.
        fs::create_directory(folder());
    }
    std::string folder() const { return dir.file("night"); }
    std::string file(const std::string& name) const { return (fs::path(folder()) / name).string(); }
    void write(const std::string& name, const Bytes& bytes) const { writeFile(file(name), bytes); }
    Bytes storedBytes(size_t i) const { return encodingOf(doc.entry(i).picture); }
    // The stored picture's pixels with a few changed.
    RgbaPicture edited(size_t i) const {
        // Flips bits in every third pixel, starting with the first, so even the smallest picture
        // is changed. An exclusive or with a nonzero mask always alters the pixel, and the mask's
        // top byte is 0, so the fourth byte stays as it was.
        RgbaPicture p = ToRgba(doc.entry(i).picture);
        for (size_t k = 0; k < p.pixels.size(); k += 3) p.pixels[k] ^= 0x00A05010u;
        return p;
    }
    // Supplies the decoder that lets .png files take part; the test that passes no options shows
    // that they are ignored without it. With keepFormat false a file's own encoding is stored
    // instead of one in the picture's format.
    ImportOptions options(bool keepFormat = true) const {
        return {.keepFormat = keepFormat, .decodePng = decodeTestPng};
    }

    // The tests refer to these by position and rely on their depth and size, so a new picture
    // belongs at the end. Adding one also lengthens the plan, whose row count is compared with the
    // expected list.
    const std::vector<BmpSpec> specs = {
        {.width = 5, .height = 3, .bitsPerPixel = 24, .seed = 1},  // Img-1
        {.width = 6, .height = 2, .bitsPerPixel = 8, .seed = 2},   // Img-2
        {.width = 4, .height = 4, .bitsPerPixel = 24, .seed = 3},  // Img-3
        {.width = 3, .height = 3, .bitsPerPixel = 4, .seed = 4},   // Img-4
        {.width = 7, .height = 2, .bitsPerPixel = 24, .seed = 5},  // Img-5
        {.width = 8, .height = 3, .bitsPerPixel = 16, .seed = 6},  // Img-6
        {.width = 2, .height = 2, .bitsPerPixel = 32, .seed = 7},  // Img-7
        {.width = 3, .height = 1, .bitsPerPixel = 1, .seed = 8},   // Img-8
        {.width = 2, .height = 2, .bitsPerPixel = 24, .seed = 9},  // Img-9
    };
    // Declared before the document, so it is destroyed after it: the folder outlasts what was
    // loaded from it.
    TempDir dir;
    std::string skinPath;
    SkinDocument doc;
};

// The members with defaults may be left out of a row: no warnings, no file and no reason is what a
// picture without a file is expected to have.
struct ExpectedRow {
    ImportAction action;
    std::set<ImportWarning> warnings{};
    std::string file{};    // the file name used
    std::string reason{};  // Refused
};

TEST_F(ImportPlanTest, OneRowPerPictureAndEveryOtherFileIgnored) {
    write("Img-1.bmp", storedBytes(0));                                             // extracted as stored
    // Encoded in the stored 8-bit format first, so the pixels differ but the format does not, and
    // the row is a Replace without a warning.
    write("Img-2.bmp", EncodeInStoredFormat(doc.entry(1).picture, edited(1)).bmp);  // edited, same format
    // Only the signature of a BMP with nothing usable after it. The plan must carry on and report
    // the decoder's message as the row's reason.
    write("Img-3.bmp", Bytes{'B', 'M', 0, 0});                                      // does not decode
    // Img-4: no file
    write("Img-5.bmp", EncodeRgbaAsBmp(pattern(9, 2, 5)));  // another size
    // Two warnings come together here: the file has another depth than the record, and some of its
    // colours do not survive the step down to 16 bits.
    write("Img-6.bmp", EncodeRgbaAsBmp(edited(5)));         // 24 bits over 16
    write("Img-7.bmp", storedBytes(6));                     // both: the PNG is newer
    write("Img-7.png", EncodeRgbaAsBmp(edited(6)));
    // Sets the BMP an hour before the PNG instead of relying on the order of the writes, which
    // could get equal times on a file system with coarse timestamps.
    fs::last_write_time(file("Img-7.bmp"), fs::last_write_time(file("Img-7.png")) - std::chrono::hours(1));
    // The test decoder reads BMP bytes under a .png name. Equal pixels make the row Unchanged,
    // though the file is of the other kind.
    write("Img-8.png", storedBytes(7));  // a PNG of the stored pixels
    // Wider than a record's 16-bit width field can say.
    write("Img-9.bmp", makeBmp({.width = 70000, .height = 1, .bitsPerPixel = 1}));
    // The single byte in each is no picture. As these names belong to no row, they must show up as
    // ignored and not as Refused.
    for (const char* name : {"Img-0.bmp", "Img-10.bmp", "notes.txt", "Img-2.jpg"}) write(name, {1});
    // A directory with the name of a picture file. It must be listed as ignored and must not count
    // as a second file for Img-3, whose row expects no BothFiles warning.
    fs::create_directory(file("Img-3.png"));

    const ImportPlan plan = PlanImport(doc, folder(), options());

    // clang-format off
    const std::vector<ExpectedRow> expected = {
        {.action = ImportAction::Unchanged, .warnings = {}, .file = "Img-1.bmp"},
        {.action = ImportAction::Replace, .warnings = {}, .file = "Img-2.bmp"},
        {.action = ImportAction::Refused, .warnings = {}, .file = "Img-3.bmp",
         .reason = "Bitmap image is not valid: it ends inside its BMP header or colour table"},
        {.action = ImportAction::NoFile, .warnings = {}, .file = ""},
        {.action = ImportAction::Replace, .warnings = {ImportWarning::Size}, .file = "Img-5.bmp"},
        {.action = ImportAction::Replace, .warnings = {ImportWarning::Format, ImportWarning::Inexact}, .file = "Img-6.bmp"},
        {.action = ImportAction::Replace, .warnings = {ImportWarning::BothFiles}, .file = "Img-7.png"},
        {.action = ImportAction::Unchanged, .warnings = {}, .file = "Img-8.png"},
        {.action = ImportAction::Refused, .warnings = {}, .file = "Img-9.bmp",
         .reason = "Picture file too large for a skin record: Img-9.bmp (70000 x 1)"},
    };
    // clang-format on
    ASSERT_EQ(plan.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(DisplayName(i));
        const ImportRow& row = plan.rows[i];
        EXPECT_EQ(row.index, i);
        EXPECT_EQ(row.action, expected[i].action) << ActionName(row.action);
        // Gathers the kinds in a set, so the order of the notes does not matter, nor does a kind
        // that is noted twice.
        std::set<ImportWarning> kinds;
        for (const ImportNote& note : row.warnings) kinds.insert(note.kind);
        EXPECT_EQ(kinds, expected[i].warnings);
        EXPECT_EQ(row.file.empty() ? "" : fs::path(row.file).filename().string(), expected[i].file);
        EXPECT_EQ(row.reason, expected[i].reason);
        // Unchanged rows carry their encoded picture as well as Replace rows; Refused and NoFile
        // rows must have an empty one.
        const bool carriesPicture = row.action == ImportAction::Replace || row.action == ImportAction::Unchanged;
        EXPECT_EQ(!row.bmp.empty(), carriesPicture);
        if (carriesPicture) {
            EXPECT_EQ(Bitmap::decode(row.bmp).bitsPerPixel(), doc.entry(i).picture.bitsPerPixel())
                << "stored format kept";
        }
    }
    // Inexact: the pixels with a channel that 5 bits cannot show (level q shows as q * 255 / 31
    // rounded, or as q << 3, or as q's bits repeated).
    const auto shownBy5Bits = [](uint32_t v) {
        // Tries all 32 levels under the three ways of widening 5 bits to 8, where + 15 rounds the
        // division to the nearest. Level 30 shows as 247 or 240 and level 31 as 255 or 248, so 250
        // cannot be shown.
        for (uint32_t q = 0; q <= 31; ++q) {
            if ((q * 255 + 15) / 31 == v || q << 3 == v || ((q << 3) | (q >> 2)) == v) return true;
        }
        return false;
    };
    uint64_t inexact = 0;
    for (const uint32_t c : edited(5).pixels) {
        // A pixel counts once however many of its channels fall between levels, and its fourth
        // byte is not looked at.
        if (!shownBy5Bits(c & 0xFF) || !shownBy5Bits((c >> 8) & 0xFF) || !shownBy5Bits((c >> 16) & 0xFF)) ++inexact;
    }
    // Makes sure the edited picture really has such pixels; otherwise the next comparison could
    // hold with 0 on both sides.
    EXPECT_GT(inexact, 0u);
    EXPECT_EQ(plan.rows[5].inexactPixels, inexact);
    // Img-2, Img-5, Img-6 and Img-7, counted from 0. Unchanged rows are left out, as applying them
    // would alter nothing.
    EXPECT_EQ(ReplaceRows(plan), (std::vector<size_t>{1, 4, 5, 6}));

    std::vector<std::string> ignored;
    for (const IgnoredFile& f : plan.ignored) ignored.push_back(f.name);
    // The list is expected sorted by the characters of the name, not by number: Img-10.bmp comes
    // before Img-2.jpg.
    EXPECT_EQ(ignored, (std::vector<std::string>{"Img-0.bmp", "Img-10.bmp", "Img-2.jpg", "Img-3.png", "notes.txt"}));
}

TEST_F(ImportPlanTest, PngFilesAreIgnoredWithoutADecoder) {
    write("Img-1.png", storedBytes(0));
    // Default options carry no PNG decoder. The file then counts as no file for its picture, and
    // is still listed as ignored so that it does not vanish silently.
    const ImportPlan plan = PlanImport(doc, folder());
    EXPECT_EQ(plan.rows[0].action, ImportAction::NoFile);
    ASSERT_EQ(plan.ignored.size(), 1u);
    EXPECT_EQ(plan.ignored[0].name, "Img-1.png");
}

TEST_F(ImportPlanTest, AMissingFolderIsAnOpenFailure) {
    // An absent folder has to raise a failure that names the path. A plan full of NoFile rows
    // would look like an empty folder instead.
    const auto failure = captureFailure([&] { PlanImport(doc, dir.file("absent"), options()); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::Open);
    EXPECT_EQ(std::string(failure->what()), "Cannot open file " + dir.file("absent"));
}

TEST_F(ImportPlanTest, AsIsStoresTheFilesOwnEncodingAndWarnsOfItsFormat) {
    const Bytes file24 = EncodeRgbaAsBmp(edited(5));  // 24 bits over the 16-bit Img-6
    write("Img-6.bmp", file24);
    write("Img-1.bmp", storedBytes(0));

    // With the format not kept, the 24-bit file goes in as it is: the depth differs, which earns
    // the Format warning, but no colour is converted, so nothing is inexact.
    const ImportPlan plan = PlanImport(doc, folder(), options(false));
    EXPECT_EQ(plan.rows[0].action, ImportAction::Unchanged);
    const ImportRow& row = plan.rows[5];
    EXPECT_EQ(row.action, ImportAction::Replace);
    EXPECT_TRUE(row.has(ImportWarning::Format));
    EXPECT_FALSE(row.has(ImportWarning::Inexact));
    EXPECT_EQ(row.bmp, file24);

    ApplyImport(doc, plan, ReplaceRows(plan));
    EXPECT_EQ(doc.entry(5).picture.bitsPerPixel(), 24);
    // A record's length counts 4 bytes more than its BMP, so it has to follow the new picture's
    // size.
    EXPECT_EQ(doc.entry(5).recordLength, file24.size() + 4);
}

TEST_F(ImportPlanTest, ApplyReplacesTheChosenRowsOnly) {
    write("Img-2.bmp", EncodeRgbaAsBmp(edited(1)));
    write("Img-5.bmp", EncodeRgbaAsBmp(pattern(9, 2, 5)));
    const ImportPlan plan = PlanImport(doc, folder(), options());
    // Taken before the import, to show afterwards that Img-5 was left alone although its row is a
    // Replace too.
    const Bytes before5 = storedBytes(4);

    // The numbers are row indexes, so 1 stands for Img-2. The return value is the count of
    // pictures replaced.
    EXPECT_EQ(ApplyImport(doc, plan, {1}), 1u);

    EXPECT_TRUE(doc.entry(1).replaced);
    EXPECT_EQ(storedBytes(1), plan.rows[1].bmp);
    EXPECT_EQ(doc.entry(1).recordLength, plan.rows[1].bmp.size() + 4);
    EXPECT_EQ(doc.entry(1).picture.bitsPerPixel(), 8);
    EXPECT_EQ(doc.entry(1).picture.toRgb32(), Bitmap::decode(plan.rows[1].bmp).toRgb32());
    EXPECT_FALSE(doc.entry(4).replaced);
    EXPECT_EQ(storedBytes(4), before5);
    EXPECT_EQ(doc.replacedCount(), 1u);
}

TEST_F(ImportPlanTest, ApplyRefusesRowsWithoutAPictureBeforeChangingAnything) {
    write("Img-2.bmp", EncodeRgbaAsBmp(edited(1)));
    write("Img-3.bmp", Bytes{'B', 'M'});
    const ImportPlan plan = PlanImport(doc, folder(), options());
    ASSERT_EQ(plan.rows[2].action, ImportAction::Refused);

    // The good row 1 comes first on purpose: if rows were checked only as they are applied, Img-2
    // would be replaced before row 2 threw, and the count below would be 1.
    EXPECT_THROW(ApplyImport(doc, plan, {1, 2}), std::invalid_argument);
    EXPECT_THROW(ApplyImport(doc, plan, {1, 3}), std::invalid_argument) << "Img-4 has no file";
    EXPECT_EQ(doc.replacedCount(), 0u);

    SkinDocument other;
    SkinBuilder builder;
    builder.addPicture({.width = 1, .height = 1});
    ASSERT_EQ(LoadSkin(other, builder.build().writeTo(dir.file("other.gcf"))), LoadResult::Loaded);
    // The plan was made for nine pictures and this document has one, so row 1 has no entry here
    // and must be refused rather than reach past the end.
    EXPECT_THROW(ApplyImport(other, plan, {1}), std::invalid_argument);
    EXPECT_EQ(other.replacedCount(), 0u);
}

// ---- the names that take a picture ----

struct NameCase {
    const char* name;
    std::vector<std::string> files;  // written in this order, each changed later than the one before
    // Img-3 (row 2): what it takes.
    ImportAction action = ImportAction::NoFile;
    std::string file{};    // the file used
    std::string reason{};  // Refused
    bool bothFiles = false;
    std::vector<IgnoredFile> ignored{};
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ImportNames : public ImportPlanTest, public testing::WithParamInterface<NameCase> {};

// Writes the case's files and looks at row 2 alone for the outcome. All files hold the same
// picture, so only names and times can decide which one is taken.
TEST_P(ImportNames, TakeAnyCaseAndLeadingZerosAndSayWhyANearMissIsNotTaken) {
    const NameCase& c = GetParam();
    // Times start an hour back and rise by a minute per file, so they are distinct and lie in the
    // past. In the BMP and PNG pair the second file is a minute newer, which makes it the one
    // used.
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (size_t i = 0; i < c.files.size(); ++i) {
        // An edited copy of Img-3, so a file that is taken gives Replace; the stored pixels would
        // give Unchanged.
        write(c.files[i], EncodeRgbaAsBmp(edited(2)));
        fs::last_write_time(file(c.files[i]), start + std::chrono::minutes(i));
    }
    const ImportPlan plan = PlanImport(doc, folder(), options());

    const ImportRow& row = plan.rows[2];
    EXPECT_EQ(row.action, c.action) << ActionName(row.action);
    EXPECT_EQ(row.file.empty() ? "" : fs::path(row.file).filename().string(), c.file);
    EXPECT_EQ(row.reason, c.reason);
    EXPECT_EQ(row.has(ImportWarning::BothFiles), c.bothFiles);
    // Checked first and fatally, as the loop below indexes the plan's list by the expected one.
    ASSERT_EQ(plan.ignored.size(), c.ignored.size());
    for (size_t i = 0; i < c.ignored.size(); ++i) {
        EXPECT_EQ(plan.ignored[i].name, c.ignored[i].name);
        EXPECT_EQ(plan.ignored[i].reason, c.ignored[i].reason);
        EXPECT_EQ(plan.ignored[i].looksLike, c.ignored[i].looksLike);
    }
    // A misread name must not land on another picture either, so the other eight rows have to stay
    // without a file.
    for (size_t i = 0; i < plan.rows.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(plan.rows[i].action, ImportAction::NoFile) << DisplayName(i);
        }
    }
}

// clang-format off
const NameCase kNameCases[] = {
    NameCase{.name = "upper_case", .files = {"IMG-3.PNG"}, .action = ImportAction::Replace, .file = "IMG-3.PNG"},
    NameCase{.name = "lower_case", .files = {"img-3.bmp"}, .action = ImportAction::Replace, .file = "img-3.bmp"},
    NameCase{.name = "leading_zeros", .files = {"Img-003.png"}, .action = ImportAction::Replace, .file = "Img-003.png"},
    NameCase{.name = "underscore", .files = {"Img_3.png"},
             .ignored = {{.name = "Img_3.png", .reason = "\"_\" in place of \"-\"", .looksLike = "Img-3"}}},
    NameCase{.name = "copy_suffix", .files = {"Img-3 (1).png"},
             .ignored = {{.name = "Img-3 (1).png", .reason = "\" (1)\" after the number", .looksLike = "Img-3"}}},
    NameCase{.name = "no_separator", .files = {"img03.bmp"},
             .ignored = {{.name = "img03.bmp", .reason = "no \"-\" between \"Img\" and the number", .looksLike = "Img-3"}}},
    NameCase{.name = "other_extension", .files = {"Img-3.jpg"},
             .ignored = {{.name = "Img-3.jpg", .reason = "only .bmp and .png files are read", .looksLike = "Img-3"}}},
    NameCase{.name = "zero", .files = {"Img-00.bmp"},
             .ignored = {{.name = "Img-00.bmp", .reason = "pictures are numbered from Img-1", .looksLike = ""}}},
    NameCase{.name = "other_name", .files = {"image-3.png"},
             .ignored = {{.name = "image-3.png", .reason = "not named Img-N.bmp or Img-N.png", .looksLike = ""}}},
    // One BMP and one PNG: the pair an editor leaves beside an export; the newer is used.
    NameCase{.name = "bmp_beside_png", .files = {"IMG-3.BMP", "Img-3.png"}, .action = ImportAction::Replace,
             .file = "Img-3.png", .bothFiles = true},
    // Two of one kind: neither is more the picture than the other.
    NameCase{.name = "ambiguous_zeros", .files = {"Img-3.bmp", "IMG-003.BMP", "Img-03.bmp"},
             .action = ImportAction::Refused,
             .reason = "ambiguous: IMG-003.BMP, Img-03.bmp and Img-3.bmp all name Img-3; keep one"},
#ifndef _WIN32
    // Names that differ only in case are one file on Windows.
    NameCase{.name = "ambiguous_case", .files = {"Img-3.png", "img-3.png"}, .action = ImportAction::Refused,
             .reason = "ambiguous: Img-3.png and img-3.png both name Img-3; keep one"},
#endif
};
INSTANTIATE_TEST_SUITE_P(Cases, ImportNames, testing::ValuesIn(kNameCases),
    [](const testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(DescribeIgnored, NamesThePictureANearMissLooksLike) {
    // An empty looksLike means the name resembles no picture, and the text then gives the reason
    // alone in the brackets.
    EXPECT_EQ(DescribeIgnored({.name = "notes.txt", .reason = "not named Img-N.bmp or Img-N.png", .looksLike = ""}),
              "notes.txt (not named Img-N.bmp or Img-N.png)");
    EXPECT_EQ(DescribeIgnored({.name = "Img_3.png", .reason = "\"_\" in place of \"-\"", .looksLike = "Img-3"}),
              "Img_3.png (looks like Img-3: \"_\" in place of \"-\")");
}

}  // namespace

namespace {

// The format named in a warning: a count of one is singular ("1 bit", "1 colour").
TEST(DescribePixelFormatTest, CountsOfOneAreSingular) {
    Bytes oneColour = testsupport::makeBmp({.width = 2, .height = 2, .bitsPerPixel = 8});
    // Changes the colour count in the header so that the picture decodes with a single colour,
    // while its depth stays at 8 bits. This gives a plural and a singular in one description.
    oneColour[skin::bmp::kColoursUsedField] = 1;
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {testsupport::makeBmp({.width = 9, .height = 3, .bitsPerPixel = 1}), "1 bit, 2 colours"},
        {oneColour, "8 bits, 1 colour"},
        {testsupport::makeBmp({.width = 2, .height = 2, .bitsPerPixel = 24}), "24 bits"},
    };
    // The first case has the singular the other way round, "1 bit" with "2 colours", so each word
    // must follow its own count. The 24-bit case expects no mention of colours.
    for (const auto& [bytes, described] : cases) {
        EXPECT_EQ(skin::DescribePixelFormat(skin::Bitmap::decode(bytes)), described);
    }
}

}  // namespace
