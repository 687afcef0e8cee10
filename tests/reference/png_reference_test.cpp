// Every valid file of the PNG suite, and the PNGs ImageMagick wrote (16 bits,
// palettes and grey with transparency, interlacing), must decode to the
// pixels Qt's QImage gives for them: PNGs of other encoders, read by another
// decoder, so that no fault our encoder and decoder share can hide.
//
// QImage is read at 16 bits per channel, not premultiplied, which holds every
// sample of every file exactly. Our 8-bit value must be the most accurate
// reduction of it, round(v * 255 / 65535), as the PNG standard gives
// it; for files of 8 bits or fewer that is the sample itself. A pixel that
// is wholly transparent has no colour to compare: QImage shows the grey a
// tRNS chunk makes transparent as black, we keep the grey.
//
// One fault of QImage: it misreads 16-bit RGB files with a tRNS chunk (the
// transparent colour shows opaque, other pixels shift by channels). For such
// files QImage reads the file without its tRNS chunk, and the test makes the
// pixels of the chunk's colour transparent, as the chunk says.

#include <gtest/gtest.h>
#include <QImage>
#include <QRgba64>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "skin/rgba_picture.h"
#include "skin_png/png_codec.h"

namespace {

namespace fs = std::filesystem;

// Files of the PNG suite whose name starts with x are invalid: the PNG tests
// check that they are refused.
std::vector<std::string> referenceFiles() {
    std::vector<std::string> files;
    for (const char* dir : {ZORM_PNGSUITE_DIR, ZORM_PNG_IMAGEMAGICK_DIR}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".png" && name.front() != 'x') files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t bigEndian32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// A 16-bit RGB file's bytes without its tRNS chunk, and the colour that chunk
// makes transparent; nothing for any other file.
struct RgbTransparency {
    std::vector<unsigned char> withoutChunk;
    quint16 red, green, blue;
};

std::optional<RgbTransparency> rgb16Transparency(const std::vector<unsigned char>& png) {
    constexpr size_t kSignature = 8, kIhdrDepth = kSignature + 8 + 8, kIhdrColour = kIhdrDepth + 1;
    if (png.size() <= kIhdrColour || png[kIhdrDepth] != 16 || png[kIhdrColour] != 2) return std::nullopt;
    for (size_t at = kSignature; at + 12 <= png.size();) {
        const size_t length = bigEndian32(png, at);
        if (std::string(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8)) == "tRNS") {
            const auto sample = [&](size_t k) { return static_cast<quint16>(png[at + 8 + k] << 8 | png[at + 9 + k]); };
            RgbTransparency t{png, sample(0), sample(2), sample(4)};
            t.withoutChunk.erase(t.withoutChunk.begin() + static_cast<long>(at),
                                 t.withoutChunk.begin() + static_cast<long>(at + 12 + length));
            return t;
        }
        at += 12 + length;
    }
    return std::nullopt;
}

// The reference pixels, QImage's, row after row.
std::vector<QRgba64> referencePixels(const std::vector<unsigned char>& png) {
    const std::optional<RgbTransparency> transparency = rgb16Transparency(png);
    const std::vector<unsigned char>& read = transparency ? transparency->withoutChunk : png;
    const QImage image = QImage::fromData(read.data(), static_cast<int>(read.size()), "PNG");
    if (image.isNull()) return {};
    const QImage wide = image.convertToFormat(QImage::Format_RGBA64);
    std::vector<QRgba64> pixels;
    for (int y = 0; y < wide.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(wide.constScanLine(y));
        pixels.insert(pixels.end(), row, row + wide.width());
    }
    for (QRgba64& p : pixels) {
        if (transparency && p.red() == transparency->red && p.green() == transparency->green &&
            p.blue() == transparency->blue)
            p.setAlpha(0);
    }
    return pixels;
}

uint32_t to8Bits(uint16_t sample) { return (uint32_t{sample} * 255 + 32767) / 65535; }

uint32_t expectedArgb(QRgba64 qt) {
    return to8Bits(qt.alpha()) << 24 | to8Bits(qt.red()) << 16 | to8Bits(qt.green()) << 8 | to8Bits(qt.blue());
}

class PngReferenceTest : public testing::TestWithParam<std::string> {};

TEST_P(PngReferenceTest, DecodesPixelEqualToQImage) {
    const std::string& path = GetParam();
    const std::vector<unsigned char> png = readFile(path);
    const std::vector<QRgba64> expected = referencePixels(png);
    ASSERT_FALSE(expected.empty()) << "Qt cannot read " << path;

    const skin::RgbaPicture picture = skinpng::DecodePng(png);
    ASSERT_EQ(picture.pixels.size(), expected.size());
    const QImage reference(QString::fromStdString(path), "PNG");
    EXPECT_EQ(picture.width, static_cast<uint32_t>(reference.width()));
    EXPECT_EQ(picture.height, static_cast<uint32_t>(reference.height()));

    int mismatches = 0;
    bool translucent = false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const uint32_t want = expectedArgb(expected[i]);
        uint32_t got = picture.pixels[i];
        if (want == 0 && got >> 24 == 0) got = 0;
        translucent = translucent || want >> 24 != 0xFF;
        if (want != got && ++mismatches <= 5) {
            ADD_FAILURE() << fs::path(path).filename() << " (" << i % picture.width << "," << i / picture.width
                          << "): expected " << std::hex << want << " got " << got << " (reference " << expected[i].red()
                          << " " << expected[i].green() << " " << expected[i].blue() << " " << expected[i].alpha()
                          << ")";
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(picture.hasAlpha, translucent);
}

INSTANTIATE_TEST_SUITE_P(OtherEncoders, PngReferenceTest, testing::ValuesIn(referenceFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             const fs::path path(param.param);
                             std::string name = path.parent_path().filename().string() + "_" + path.stem().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
