// What may become a picture, and how a refusal says why: bytes the decoder
// refuses carry the kind of refusal beside the window's text, an empty file
// is refused wherever a file becomes a picture, and a skin cut short names
// the part and the byte where the file ends, in verify's words.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/bitmap_refusal.h"
#include "skin/bmp_fields.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/import_plan.h"
#include "skin/replace_picture.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "skin/verify.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;
using skin::BmpRefusal;
namespace bmp = skin::bmp;

// A sound 4 x 2 picture of 8 bits (header, 256 colours, rows) with one field changed.
Bytes withField(size_t at, uint32_t value, size_t width = 4) {
    Bytes b = testsupport::makeBmp({.width = 4, .height = 2, .bitsPerPixel = 8});
    for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return b;
}
Bytes firstBytes(size_t n) {
    Bytes b = testsupport::makeBmp({.width = 4, .height = 2, .bitsPerPixel = 8});
    b.resize(n);
    return b;
}

// The refusal the decoder raises, or nothing when it decodes.
std::optional<BmpRefusal> refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const skin::InvalidBitmap& e) {
        EXPECT_EQ(std::string(e.what()), "Bitmap image is not valid") << "the text the window shows stays as it is";
        EXPECT_EQ(e.kind(), skin::FailureKind::InvalidImage);
        return e.refusal();
    }
    return std::nullopt;
}

struct RefusalCase {
    const char* name;
    std::function<Bytes()> bytes;
    BmpRefusal refusal;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class DecoderRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(DecoderRefusal, SaysWhichKindWithItsFixedText) {
    const Bytes bytes = GetParam().bytes();
    std::string reason;
    const auto refusal = refusalOf([&] {
        try {
            skin::Bitmap::decode(bytes);
        } catch (const skin::SkinError& e) {
            reason = e.reason();
            throw;
        }
    });
    ASSERT_TRUE(refusal) << "decoded";
    EXPECT_EQ(*refusal, GetParam().refusal);
    EXPECT_EQ(reason, skin::RefusalText(GetParam().refusal));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bytes, DecoderRefusal, testing::Values(
    RefusalCase{"one_byte", [] { return firstBytes(1); }, BmpRefusal::CutShort},
    RefusalCase{"no_signature", [] { return withField(bmp::kSignatureField, 'P' | 'K' << 8, 2); }, BmpRefusal::BadHeader},
    RefusalCase{"ends_inside_the_info_header", [] { return firstBytes(30); }, BmpRefusal::CutShort},
    RefusalCase{"ends_inside_the_colour_table", [] { return firstBytes(100); }, BmpRefusal::CutShort},
    RefusalCase{"unknown_header_size", [] { return withField(bmp::kInfoSizeField, 64); }, BmpRefusal::Unsupported},
    RefusalCase{"two_planes", [] { return withField(bmp::kPlanesField, 2, 2); }, BmpRefusal::BadHeader},
    RefusalCase{"negative_width", [] { return withField(bmp::kWidthField, 0xFFFFFFFCu); }, BmpRefusal::BadHeader},
    RefusalCase{"jpeg_compression", [] { return withField(bmp::kCompressionField, 4); }, BmpRefusal::Unsupported},
    RefusalCase{"bit_count_7", [] { return withField(bmp::kBitsPerPixelField, 7, 2); }, BmpRefusal::Unsupported},
    RefusalCase{"more_pixels_than_a_picture_decodes_to",
                [] { return withField(bmp::kHeightField, 1u << 30); }, BmpRefusal::TooLarge}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });
// clang-format on

// An empty file is refused on every way a file becomes a picture, naming the
// file, and the picture it was to replace stays.
TEST(EmptyPictureFile, IsRefusedNamingTheFileAndKeepsThePicture) {
    testsupport::TempDir dir;
    const std::string empty = dir.file("empty.bmp");
    testsupport::writeFile(empty, {});
    testsupport::SkinBuilder().addPicture({.width = 3, .height = 2}).build().writeTo(dir.file("skin.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, dir.file("skin.gcf")), skin::LoadResult::Loaded);
    const std::vector<uint32_t> before = doc.entry(0).picture.toRgb32();

    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"ReadWholePictureFile", [&] { skin::ReadWholePictureFile(empty); }},
        {"ReadReplacement", [&] { skin::ReadReplacement(0, empty); }},
        {"ReplacePicture", [&] { skin::ReplacePicture(doc, 0, empty); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        std::string reason;
        const auto refusal = refusalOf([&] {
            try {
                way();
            } catch (const skin::SkinError& e) {
                reason = e.reason();
                throw;
            }
        });
        ASSERT_TRUE(refusal) << "an empty file became a picture";
        EXPECT_EQ(*refusal, BmpRefusal::Empty);
        EXPECT_EQ(reason, empty + ": the file is empty");
    }
    EXPECT_FALSE(doc.entry(0).replaced);
    EXPECT_EQ(doc.entry(0).picture.toRgb32(), before);

    // The folder import refuses the same file in the same words.
    std::filesystem::create_directory(dir.path() / "folder");
    // As the import names it: the folder joined with the file's name, in the system's own separator.
    const std::string inFolder = skin::Utf8FromPath(dir.path() / "folder" / "Img-1.bmp");
    testsupport::writeFile(inFolder, {});
    const skin::ImportPlan plan = skin::PlanImport(doc, dir.file("folder"));
    ASSERT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.rows[0].action, skin::ImportAction::Refused);
    EXPECT_EQ(plan.rows[0].reason, "Bitmap image is not valid: " + inFolder + ": the file is empty");
}

// One bad file among several is named.
TEST(InvalidReplacement, NamesTheFileItCameFrom) {
    testsupport::TempDir dir;
    const std::string bad = dir.file("bad.bmp");
    testsupport::writeFile(bad, withField(bmp::kCompressionField, 4));
    try {
        skin::ReadReplacement(0, bad);
        FAIL() << "decoded";
    } catch (const skin::InvalidBitmap& e) {
        EXPECT_EQ(e.refusal(), BmpRefusal::Unsupported);
        EXPECT_EQ(skin::WithReason(e),
                  "Bitmap image is not valid: " + bad + ": " + std::string(skin::RefusalText(BmpRefusal::Unsupported)));
    }
}

// ---- a skin cut short ----

constexpr uint16_t kObjects = 1;

// Where the file ends: its first cutAt(skin) bytes are kept.
struct CutCase {
    const char* name;
    std::function<uint64_t(const testsupport::BuiltSkin&)> cutAt;
    std::string part;  // the picture the reason starts with ("Img-2"), or empty for the skin's own parts
};
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class CutSkin : public testing::TestWithParam<CutCase> {};

// The load's reason is one of verify's findings, word for word.
TEST_P(CutSkin, NamesThePartAndTheByteAsVerifyDoes) {
    const testsupport::BuiltSkin built = testsupport::SkinBuilder()
                                             .objects(kObjects)
                                             .addPicture({.width = 3, .height = 2})
                                             .addPicture({.width = 5, .height = 4})
                                             .build();
    Bytes bytes = built.bytes;
    bytes.resize(static_cast<size_t>(GetParam().cutAt(built)));

    skin::MemoryStream forVerify(bytes);
    const std::vector<skin::Finding> findings = skin::VerifySkin(forVerify);
    ASSERT_FALSE(findings.empty());

    skin::MemoryStream forLoad(bytes);
    skin::SkinDocument doc;
    const auto failure = testsupport::captureFailure([&] { skin::LoadSkin(doc, forLoad); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
    EXPECT_EQ(std::string(failure->what()), "Stream read error");
    std::vector<std::string> found;
    for (const skin::Finding& f : findings) found.push_back(f.picture ? skin::FormatFinding(f) : f.message);
    EXPECT_TRUE(failure->reason().starts_with(GetParam().part + (GetParam().part.empty() ? "" : ": ")))
        << failure->reason();
    EXPECT_NE(std::find(found.begin(), found.end(), failure->reason()), found.end())
        << failure->reason() << "\nis none of verify's findings:\n"
        << testing::PrintToString(found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Points, CutSkin, testing::Values(
    CutCase{"inside_the_header", [](const testsupport::BuiltSkin&) { return uint64_t{20}; }, ""},
    CutCase{"inside_the_directory",
            [](const testsupport::BuiltSkin&) { return skin::directoryEntryOffset(kObjects, 1) + 3; }, ""},
    CutCase{"inside_a_record_header",
            [](const testsupport::BuiltSkin& s) { return s.recordPositions[1] + 5; }, "Img-2"},
    CutCase{"inside_a_picture",
            [](const testsupport::BuiltSkin& s) { return s.recordPositions[0] + skin::kRecordHeaderSize + 20; }, "Img-1"}),
    [](const testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });
// clang-format on

}  // namespace
