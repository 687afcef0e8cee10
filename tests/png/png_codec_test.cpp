// The PNG library: what it encodes decodes back, alpha only where there is
// some, and hostile files refused before their pixels are allocated.

#include "skin_png/png_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

skin::RgbaPicture picture(uint32_t width, uint32_t height, bool hasAlpha, uint32_t alpha) {
    skin::RgbaPicture p{.width = width, .height = height, .pixels = {}, .hasAlpha = hasAlpha};
    for (uint32_t i = 0; i < width * height; ++i) {
        const uint32_t a = hasAlpha ? (alpha + i) & 0xFF : 0xFF;
        p.pixels.push_back(a << 24 | (i * 29 & 0xFF) << 16 | (i * 71 & 0xFF) << 8 | (i * 5 & 0xFF));
    }
    return p;
}

struct RoundTripCase {
    const char* name;
    skin::RgbaPicture input;
    bool decodedAlpha;
};

class PngRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTrip, DecodesToWhatWasEncoded) {
    const skin::RgbaPicture decoded = skinpng::DecodePng(skinpng::EncodePng(GetParam().input));
    EXPECT_EQ(decoded.width, GetParam().input.width);
    EXPECT_EQ(decoded.height, GetParam().input.height);
    EXPECT_EQ(decoded.pixels, GetParam().input.pixels);
    EXPECT_EQ(decoded.hasAlpha, GetParam().decodedAlpha);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PngRoundTrip, testing::Values(
    RoundTripCase{.name = "rgb", .input = picture(7, 3, false, 0), .decodedAlpha = false},
    RoundTripCase{.name = "rgba", .input = picture(5, 4, true, 0x10), .decodedAlpha = true},
    // An alpha channel that is opaque everywhere is no alpha.
    RoundTripCase{.name = "opaque_rgba", .input = picture(1, 1, true, 0xFF), .decodedAlpha = false}),
    [](const testing::TestParamInfo<RoundTripCase>& param) { return std::string(param.param.name); });
// clang-format on

// CRC-32 of PNG chunks (ISO 3309), so that the hostile headers below pass
// the decoder's checksum test and reach the size check.
uint32_t crc32(const Bytes& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void appendBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// A PNG signature and an IHDR chunk for an RGBA picture of the given size,
// and nothing after it.
Bytes pngHeader(uint32_t width, uint32_t height, unsigned char bitDepth = 8) {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendBigEndian(b, 13);
    const size_t chunk = b.size();
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    appendBigEndian(b, width);
    appendBigEndian(b, height);
    b.insert(b.end(), {bitDepth, 6, 0, 0, 0});
    appendBigEndian(b, crc32(b, chunk));
    return b;
}

struct RefusedCase {
    const char* name;
    Bytes bytes;
    std::string why{};  // part of the message, when it matters which check refused
};

class PngRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PngRefused, IsAnInvalidImage) {
    const auto failure = testsupport::captureFailure([&] { skinpng::DecodePng(GetParam().bytes); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::InvalidImage);
    EXPECT_EQ(std::string(failure->what()).rfind("PNG image is not valid (", 0), 0u) << failure->what();
    EXPECT_NE(std::string(failure->what()).find(GetParam().why), std::string::npos) << failure->what();
}

Bytes truncatedPng() {
    Bytes png = skinpng::EncodePng(picture(40, 40, false, 0));
    png.resize(png.size() / 2);
    return png;
}

// Every row is there: only the 12-byte IEND chunk is missing.
Bytes pngWithoutEnd() {
    Bytes png = skinpng::EncodePng(picture(40, 40, false, 0));
    png.resize(png.size() - 12);
    return png;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PngRefused, testing::Values(
    RefusedCase{.name = "empty", .bytes = {}},
    RefusedCase{.name = "a_bmp", .bytes = testsupport::makeBmp({.width = 2, .height = 2})},
    RefusedCase{.name = "truncated", .bytes = truncatedPng()},
    RefusedCase{.name = "without_iend", .bytes = pngWithoutEnd()},
    // 16384 x 16384 RGBA is 1 GiB decoded: refused from the header alone.
    RefusedCase{.name = "too_large", .bytes = pngHeader(16384, 16384), .why = "(16384 x 16384 pixels)"},
    // 16-bit samples are decoded whole before rounding: 8192 x 8192 is 512 MiB.
    RefusedCase{.name = "too_large_at_16_bits", .bytes = pngHeader(8192, 8192, 16), .why = "(8192 x 8192 pixels)"},
    // 256 MiB of pixels, within the limit, cannot come from 33 bytes: refused
    // before they are allocated.
    RefusedCase{.name = "claims_more_than_it_holds", .bytes = pngHeader(8192, 8192),
                .why = "(8192 x 8192 pixels in 33 bytes)"},
    RefusedCase{.name = "header_only", .bytes = pngHeader(2, 2)}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });
// clang-format on

// The PNG suite's invalid files (x*.png: bad signatures, checksums, colour
// types and bit depths, no IDAT, line ends converted in transfer) are
// refused with the PNG text, as a hostile file would be.
std::vector<std::string> invalidSuiteFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ZORM_PNGSUITE_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == 'x' && entry.path().extension() == ".png") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class PngSuiteInvalid : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteInvalid, IsRefusedAsAnInvalidImage) {
    const Bytes bytes = testsupport::readFile(std::string(ZORM_PNGSUITE_DIR) + "/" + GetParam());
    ASSERT_FALSE(bytes.empty());
    const auto failure = testsupport::captureFailure([&] { skinpng::DecodePng(bytes); });
    ASSERT_TRUE(failure) << GetParam() << " decoded";
    EXPECT_EQ(failure->kind(), skin::FailureKind::InvalidImage);
    EXPECT_EQ(std::string(failure->what()).rfind("PNG image is not valid (", 0), 0u) << failure->what();
}

INSTANTIATE_TEST_SUITE_P(Files, PngSuiteInvalid, testing::ValuesIn(invalidSuiteFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.param.substr(0, param.param.size() - 4);
                         });

// A suite missing from its folder would leave the cases above without a row.
TEST(PngSuiteFiles, AreInTheRepository) {
    EXPECT_FALSE(invalidSuiteFiles().empty()) << ZORM_PNGSUITE_DIR;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZORM_PNGSUITE_DIR) + "/basn0g01.png"));
}

TEST(PngExport, WritesEveryDecodedPictureWithAlphaOnlyWhereItHasSome) {
    testsupport::TempDir dir;
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 3, .height = 2, .bitsPerPixel = 8, .seed = 1});
    skin::RgbaPicture translucent = picture(2, 2, true, 0x40);
    builder.addEntry(builder.addRecord({.bmp = skin::EncodeRgbaAsBmp(translucent), .width = 2, .height = 2}));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, builder.build().writeTo(dir.file("night.gcf"))), skin::LoadResult::Loaded);

    EXPECT_EQ(skinpng::ExportAllPictures(doc, dir.file("night")), 2u);

    EXPECT_EQ(testsupport::listing(dir.file("night")), (std::vector<std::string>{"Img-1.png", "Img-2.png"}));
    const skin::RgbaPicture first = skinpng::DecodePng(testsupport::readFile(dir.file("night/Img-1.png")));
    EXPECT_FALSE(first.hasAlpha);
    EXPECT_EQ(first.pixels, doc.entry(0).picture.toRgb32());
    const skin::RgbaPicture second = skinpng::DecodePng(testsupport::readFile(dir.file("night/Img-2.png")));
    EXPECT_TRUE(second.hasAlpha);
    EXPECT_EQ(second.pixels, translucent.pixels);
}

}  // namespace
