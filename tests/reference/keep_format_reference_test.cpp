// Keep-format conversion checked against Qt's QImage: for each stored format
// of the BMP suite, new pixels are converted into it and QImage, reading the
// result on its own, must see the stored format's nearest colours:
//   - 24 and 32 bits: the source colours exactly;
//   - 16 bits: each channel rounded to nearest in the stored masks (QImage
//     shows a narrow channel shifted left, v << (8 - n); we recover v);
//   - 1, 4 and 8 bits: the nearest colour of the stored table, as QImage
//     reads that table from the stored file.
// The count of inexact pixels must be the number of pixels whose colour the
// stored format cannot show (see sourceIsExact), and an unedited picture converts back to its
// stored encoding byte for byte.

#include <gtest/gtest.h>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/keep_format.h"
#include "skin/rgba_picture.h"

namespace {

const std::filesystem::path kGoodDir = std::filesystem::path(ZORM_BMPSUITE_DIR) / "g";

struct StoredFormat {
    const char* file;
    int bits;                          // the stored bits per pixel
    int red = 8, green = 8, blue = 8;  // channel widths of 16-bit pictures
    bool compressed = false;
};

enum class Source { Unedited, EditedSameSize, EditedOtherSize };

struct Case {
    StoredFormat stored;
    Source source;
};

// clang-format off
const StoredFormat kFormats[] = {
    {.file = "pal1.bmp", .bits = 1},
    {.file = "pal1bg.bmp", .bits = 1},
    {.file = "pal4.bmp", .bits = 4},
    {.file = "pal4rle.bmp", .bits = 4, .compressed = true},
    {.file = "pal8.bmp", .bits = 8},
    {.file = "pal8-0.bmp", .bits = 8},
    {.file = "pal8os2.bmp", .bits = 8},       // 12-byte header, 3-byte table entries
    {.file = "pal8rle.bmp", .bits = 8, .compressed = true},
    {.file = "pal8topdown.bmp", .bits = 8},
    {.file = "pal8v5.bmp", .bits = 8},
    {.file = "rgb16.bmp", .bits = 16, .red = 5, .green = 5, .blue = 5},
    {.file = "rgb16-565.bmp", .bits = 16, .red = 5, .green = 6, .blue = 5},
    {.file = "rgb24.bmp", .bits = 24},
    {.file = "rgb32.bmp", .bits = 32},
    {.file = "rgb32bf.bmp", .bits = 32},
};
// clang-format on

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const StoredFormat& f : kFormats) {
        for (Source s : {Source::Unedited, Source::EditedSameSize, Source::EditedOtherSize}) cases.push_back({f, s});
    }
    return cases;
}

// Colours no table holds exactly, spread over the whole cube, with alpha 0xFF.
skin::RgbaPicture edited(uint32_t width, uint32_t height) {
    skin::RgbaPicture p{.width = width, .height = height, .pixels = {}, .hasAlpha = false};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t r = (x * 37 + y * 11) & 0xFF, g = (x * 5 + y * 53 + 17) & 0xFF, b = (x * y * 7 + 99) & 0xFF;
            p.pixels.push_back(0xFF000000u | r << 16 | g << 8 | b);
        }
    }
    return p;
}

QImage readWithQt(const std::vector<unsigned char>& bmp) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP");
    return image;
}

uint32_t squaredDistance(uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += static_cast<uint32_t>(d * d);
    }
    return sum;
}

// Whether shown is what the stored format must show for the source colour c,
// in QImage's terms. For a colour table: a table colour at the least distance
// from c (which of two equally near colours is taken is not part of the rule).
bool isExpected(uint32_t shown, uint32_t c, const StoredFormat& f, const QList<QRgb>& table) {
    c &= 0xFFFFFFu;
    if (f.bits <= 8) {
        const int usable = std::min<int>(static_cast<int>(table.size()), 1 << f.bits);
        uint32_t least = UINT32_MAX;
        bool inTable = false;
        for (int i = 0; i < usable; ++i) {
            least = std::min(least, squaredDistance(c, table[i] & 0xFFFFFFu));
            inTable = inTable || (table[i] & 0xFFFFFFu) == shown;
        }
        return inTable && squaredDistance(c, shown) == least;
    }
    if (f.bits != 16) return shown == c;
    uint32_t out = 0;
    const int widths[3] = {f.blue, f.green, f.red};
    for (int k = 0; k < 3; ++k) {
        const uint32_t v = (c >> (8 * k)) & 0xFF;
        const uint32_t limit = (1u << widths[k]) - 1;
        const uint32_t rounded = (v * limit + 127) / 255;
        out |= (rounded << (8 - widths[k])) << (8 * k);
    }
    return shown == out;
}

// Whether the source colour c is one the stored format shows, judged from
// what QImage shows (shown): the same colour, or for a 16-bit channel of n
// bits with level q = shown >> (8 - n), one of q's usual expansions: q * 255
// / (2^n - 1) rounded, q shifted left, or q's bits repeated.
bool sourceIsExact(uint32_t c, uint32_t shown, const StoredFormat& f) {
    if (f.bits != 16) return (c & 0xFFFFFFu) == shown;
    const int widths[3] = {f.blue, f.green, f.red};
    for (int k = 0; k < 3; ++k) {
        const int n = widths[k];
        const uint32_t limit = (1u << n) - 1;
        const uint32_t q = ((shown >> (8 * k)) & 0xFF) >> (8 - n);
        const uint32_t v = (c >> (8 * k)) & 0xFF;
        const uint32_t repeated = ((q << (8 - n)) | (q >> (2 * n - 8))) & 0xFF;
        if (v != (q * 255 + limit / 2) / limit && v != q << (8 - n) && v != repeated) return false;
    }
    return true;
}

std::vector<unsigned char> encodingOf(const skin::Bitmap& picture) {
    skin::MemoryStream out;
    picture.encode(out);
    return out.take();
}

class KeepFormatReferenceTest : public testing::TestWithParam<Case> {};

TEST_P(KeepFormatReferenceTest, QImageSeesTheStoredFormatsNearestColours) {
    const StoredFormat& f = GetParam().stored;
    const std::string path = (kGoodDir / f.file).string();
    const skin::Bitmap stored = skin::Bitmap::decodeFile(path);
    const QImage storedByQt(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(storedByQt.isNull());

    const auto width = static_cast<uint32_t>(stored.width()), height = static_cast<uint32_t>(stored.height());
    skin::RgbaPicture source;
    switch (GetParam().source) {
    case Source::Unedited: source = skin::ToRgba(stored); break;
    case Source::EditedSameSize: source = edited(width, height); break;
    case Source::EditedOtherSize: source = edited(width + 3, height > 1 ? height - 1 : 2); break;
    }

    const skin::KeptFormat kept = skin::EncodeInStoredFormat(stored, source);
    const skin::Bitmap result = skin::Bitmap::decode(kept.bmp);
    EXPECT_EQ(result.bitsPerPixel(), f.bits);
    EXPECT_FALSE(result.isCompressed());
    EXPECT_EQ(kept.uncompressed, f.compressed);
    if (GetParam().source == Source::Unedited) {
        EXPECT_EQ(kept.inexactPixels, 0u);
        if (!f.compressed) {
            EXPECT_EQ(kept.bmp, encodingOf(stored)) << "an unedited picture converts to its encoding";
        }
    }

    const QImage byQt = readWithQt(kept.bmp).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(byQt.isNull()) << "Qt cannot read the converted picture";
    ASSERT_EQ(static_cast<uint32_t>(byQt.width()), source.width);
    ASSERT_EQ(static_cast<uint32_t>(byQt.height()), source.height);
    const QList<QRgb> table = storedByQt.colorTable();
    if (f.bits <= 8) {
        ASSERT_FALSE(table.isEmpty());
    }

    uint64_t mismatches = 0, differing = 0;
    for (uint32_t y = 0; y < source.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(byQt.constScanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < source.width; ++x) {
            const uint32_t c = source.pixels[y * source.width + x];
            const uint32_t shown = line[x] & 0xFFFFFFu;
            if (!isExpected(shown, c, f, table) && ++mismatches <= 5) {
                ADD_FAILURE() << f.file << " (" << x << "," << y << "): source " << std::hex << c << " shown " << shown;
            }
            if (!sourceIsExact(c, shown, f)) ++differing;
        }
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(kept.inexactPixels, differing);
}

std::string caseName(const testing::TestParamInfo<Case>& param) {
    std::string name = param.param.stored.file;
    name = name.substr(0, name.size() - 4);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    switch (param.param.source) {
    case Source::Unedited: return name + "_unedited";
    case Source::EditedSameSize: return name + "_edited";
    case Source::EditedOtherSize: return name + "_resized";
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(StoredFormats, KeepFormatReferenceTest, testing::ValuesIn(allCases()), caseName);

}  // namespace
