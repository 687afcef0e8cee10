// Every good file of the BMP suite must decode to the same RGB pixels as
// Qt's QImage gives for it.
//
// One deliberate difference: for channels narrower than 8 bits (16-bit
// pictures) QImage shifts the value left, v << (8 - n), so a full 5-bit
// channel shows as 0xF8; we scale to the full range, (v * 255 + max / 2) / max
// with max = 2^n - 1, so white stays 0xFF. For those files the test recovers
// v from Qt's value and expects exactly our scaling of it: no other slack.

#include <gtest/gtest.h>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "skin/bitmap.h"

namespace {

const std::filesystem::path kGoodDir = std::filesystem::path(ZORM_BMPSUITE_DIR) / "g";

std::vector<std::string> goodFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kGoodDir)) {
        if (entry.path().extension() == ".bmp") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Channel widths (red, green, blue) of the good files narrower than 8-8-8.
struct ChannelBits {
    int red = 8, green = 8, blue = 8;
};

ChannelBits channelBitsOf(const std::string& name) {
    static const std::map<std::string, ChannelBits> narrow = {
        {"rgb16.bmp", {5, 5, 5}},
        {"rgb16bfdef.bmp", {5, 5, 5}},
        {"rgb16-565.bmp", {5, 6, 5}},
        {"rgb16-565pal.bmp", {5, 6, 5}},
    };
    const auto it = narrow.find(name);
    return it == narrow.end() ? ChannelBits{} : it->second;
}

// Our value for a channel that QImage shows as qtValue (see the file comment).
uint32_t fullRange(uint32_t qtValue, int bits) {
    if (bits >= 8) return qtValue;
    const uint32_t max = (1u << bits) - 1;
    const uint32_t v = qtValue >> (8 - bits);
    return (v * 255 + max / 2) / max;
}

uint32_t expectedRgb(uint32_t qtPixel, const ChannelBits& bits) {
    return (fullRange((qtPixel >> 16) & 0xFF, bits.red) << 16) | (fullRange((qtPixel >> 8) & 0xFF, bits.green) << 8) |
           fullRange(qtPixel & 0xFF, bits.blue);
}

class BitmapReferenceTest : public testing::TestWithParam<std::string> {};

TEST_P(BitmapReferenceTest, DecodesPixelEqualToQImage) {
    const std::string path = (kGoodDir / GetParam()).string();
    QImage reference(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(reference.isNull()) << "Qt cannot read " << path;
    reference = reference.convertToFormat(QImage::Format_RGB32);

    const skin::Bitmap picture = skin::Bitmap::decodeFile(path);
    ASSERT_EQ(picture.width(), reference.width());
    ASSERT_EQ(picture.height(), reference.height());
    const std::vector<uint32_t> pixels = picture.toRgb32();

    const ChannelBits bits = channelBitsOf(GetParam());
    int mismatches = 0;
    for (int y = 0; y < reference.height(); ++y) {
        const auto* expected = reinterpret_cast<const uint32_t*>(reference.constScanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            const uint32_t want = expectedRgb(expected[x] & 0xFFFFFFu, bits);
            const uint32_t got = pixels[static_cast<size_t>(y) * reference.width() + x] & 0xFFFFFFu;
            if (want != got && ++mismatches <= 5) {
                ADD_FAILURE() << GetParam() << " (" << x << "," << y << "): expected " << std::hex << want << " got "
                              << got;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(GoodFiles, BitmapReferenceTest, testing::ValuesIn(goodFiles()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param.substr(0, param.param.size() - 4);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
