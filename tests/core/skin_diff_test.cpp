// Two skins compared: how each pair of pictures differs, what the skins hold
// before their pictures, and when two skins count as the same.

#include "skin/skin_diff.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "skin/bmp_header.h"
#include "skin/byte_stream.h"
#include "skin/normalise.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "support/failure_capture.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;

// The encoder chooses the depth from the picture's hasAlpha flag, which is passed on here as it
// stands; the 32-bit helpers below set the flag first.
Bytes bmp24(const RgbaPicture& p) { return EncodeRgbaAsBmp(p); }

// The same pixels as 32 bits: every fourth byte 255 says no more than opaque.
Bytes bmp32(RgbaPicture p) {
    // p is taken by value, so setting the flag changes this copy and leaves a shared constant such
    // as kPicture alone.
    p.hasAlpha = true;
    return EncodeRgbaAsBmp(p);
}

// One pixel gets the given alpha and keeps its colour. Alpha is the top byte of a pixel word and
// rows in pixels run from the top, so in the 5 x 4 kPicture x = 4, y = 3 is word 19, the
// bottom-right pixel. x and y must lie inside the picture, as nothing checks them.
Bytes bmp32WithAlpha(RgbaPicture p, uint32_t x, uint32_t y, uint8_t alpha) {
    p.hasAlpha = true;
    p.pixels[y * p.width + x] = (p.pixels[y * p.width + x] & 0x00FFFFFFu) | uint32_t{alpha} << 24;
    return EncodeRgbaAsBmp(p);
}

// 16-bit bit-field rows of the given words, bottom row first.
Bytes bmp16(uint32_t width, uint32_t height, uint32_t red, uint32_t green, uint32_t blue,
            const std::vector<uint16_t>& words) {
    // The masks decide what a word means, so the same words can give two pictures. With masks
    // F800/07E0/001F the word 0x7C1F is red 15 of 31, green 32 of 63 and full blue; with
    // 7C00/03E0/001F it is full red, no green and full blue. Likewise 0x03E0 is green 31 of 63
    // under the first set and full green under the second.
    const bmp::HeaderSpec spec{.width = width,
                               .height = height,
                               .bitsPerPixel = 16,
                               .compression = bmp::Compression::BitFields,
                               .redMask = red,
                               .greenMask = green,
                               .blueMask = blue};
    Bytes out = bmp::WriteHeaders(spec);
    const uint64_t stride = bmpStride(width, 16);
    for (uint32_t row = 0; row < height; ++row) {
        // The row starts as zeros, so padding up to the stride has a fixed value and two pictures
        // built from the same words hold the same row bytes.
        Bytes line(static_cast<size_t>(stride), 0);
        // words must hold at least width * height entries; they are read without a bounds check.
        for (uint32_t x = 0; x < width; ++x) storeU16LE(line.data() + 2 * x, words[row * width + x]);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// The same pixels stored top row first (a negative height).
Bytes topDown(Bytes bmp) {
    // The offsets are those of the BMP headers: 10 holds where the rows start, 18 the width, 22
    // the height and 28 the bits per pixel. The input must be uncompressed and stored bottom row
    // first; with a negative height the loop below would copy no rows.
    const uint32_t offset = loadU32LE(bmp.data() + 10);
    const auto width = static_cast<int32_t>(loadU32LE(bmp.data() + 18));
    const auto height = static_cast<int32_t>(loadU32LE(bmp.data() + 22));
    const auto bits = loadU16LE(bmp.data() + 28);
    const auto stride = static_cast<size_t>(bmpStride(static_cast<uint32_t>(width), bits));
    Bytes flipped(bmp.begin(), bmp.begin() + offset);
    // The last stored row of a bottom-up file is the top one, so copying from the end puts the top
    // row first. For 5 x 4 at 24 bits the stride is 16, and the rows are taken from 48, 32, 16 and
    // 0 bytes past the offset. Bytes after the rows are not carried over.
    for (int32_t row = height - 1; row >= 0; --row) {
        const auto start = bmp.begin() + offset + static_cast<ptrdiff_t>(stride * static_cast<size_t>(row));
        flipped.insert(flipped.end(), start, start + static_cast<ptrdiff_t>(stride));
    }
    // The rows and the sign of the height must change together; with only one of them changed the
    // picture would be shown upside down.
    storeU32LE(flipped.data() + 22, static_cast<uint32_t>(-height));
    return flipped;
}

// 32 bits whose fourth bytes are all 0: an opaque picture whose spare byte was left clear.
Bytes bmp32Clear(RgbaPicture p) {
    p.hasAlpha = true;
    // The flag set above keeps the file at 32 bits, while the cleared top bytes leave no pixel
    // with a nonzero alpha.
    for (uint32_t& pixel : p.pixels) pixel &= 0x00FFFFFFu;
    return EncodeRgbaAsBmp(p);
}

// An 8-bit 2 x 2 picture from makeBmp with one colour-table entry changed.
Bytes withColourEntry(Bytes bmp, size_t entry, unsigned char blue) {
    // The colour table follows the 14-byte file header and the 40-byte info header, with four
    // bytes an entry and blue first. Entry 200 therefore has its blue at 854. at() throws if the
    // entry lies past the end of the file.
    bmp.at(14 + 40 + 4 * entry) = blue;
    return bmp;
}

PictureEntry entryOf(const Bytes& bmp, std::optional<uint16_t> recordWidth = std::nullopt) {
    PictureEntry e;
    // The length comes from the bytes given, not from the decoded picture, so bytes after the rows
    // still make two records differ once the decoded pictures are equal.
    e.recordLength = static_cast<uint32_t>(bmp.size() + 4);
    e.picture = DecodeStoredPicture(bmp);
    // Without an override the width field agrees with the picture. An override changes the record
    // alone, which lets a case differ in its fields while the pixels stay the same.
    e.width = recordWidth.value_or(static_cast<uint16_t>(e.picture.width()));
    e.height = static_cast<uint16_t>(e.picture.height());
    return e;
}

// ---- one pair of pictures ----

struct PairCase {
    const char* name;
    Bytes a;
    Bytes b;
    PictureDifference kind;
    // The defaults from here on mean that no difference is expected, so a case names only what it
    // expects to change, and the test still checks that everything else is reported as unchanged.
    uint64_t changed = 0;
    PixelBox box{};
    FormatChange format{};
    std::optional<uint16_t> recordWidthB{};  // the second record's width field, when not the picture's
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of
// dumping the struct's bytes.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class ComparePicturesTest : public testing::TestWithParam<PairCase> {};

TEST_P(ComparePicturesTest, SaysHowThePicturesDiffer) {
    const PairCase& c = GetParam();
    const PictureComparison result = ComparePictures(entryOf(c.a), entryOf(c.b, c.recordWidthB));
    // Comparing names instead of enum values makes a failure show the words, and the std::string
    // makes it a comparison of text.
    EXPECT_EQ(DifferenceName(result.kind), std::string(DifferenceName(c.kind)));
    EXPECT_EQ(result.pixels.changed, c.changed);
    EXPECT_EQ(result.pixels.box, c.box);
    EXPECT_EQ(result.format.bits, c.format.bits);
    EXPECT_EQ(result.format.masks, c.format.masks);
    EXPECT_EQ(result.format.colourTable, c.format.colourTable);
}

const RgbaPicture kPicture = patternPicture(5, 4, 3);
const Bytes kIndexed = makeBmp({.width = 2, .height = 2, .bitsPerPixel = 8, .seed = 1});
// makeBmp's rows are i * 13 + seed: the bottom-left pixel uses entry 1, the
// bottom-right entry 14; entry 200 is used by none.
const std::vector<uint16_t> kWords = {0x7C1F, 0x03E0, 0x001F, 0xFFFF};
// 4 x 2 in RLE8: a run of four of colour 1, then four literal indexes 2 3 4 5.
const Bytes kRle = makeRleBmp(4, 2, 8, {4, 1, 0, 0, 0, 4, 2, 3, 4, 5, 0, 1}, 8);

// The cases pin down how the kind is chosen. Pictures of different size are Size, with no pixels
// counted. At equal size, changed pixels alone give Pixels, and changed pixels along with a
// changed depth, mask or colour table give Format. If no shown pixel changed, the kind is
// SamePixels, even where the format flags are set, and Identical needs the records to match too.
// Boxes count y from the top: entry 1 colours the bottom-left pixel of kIndexed, so changing it
// gives x = 0, y = 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ComparePicturesTest,
    testing::Values(PairCase{.name = "IdenticalBytes",
                             .a = bmp24(kPicture),
                             .b = bmp24(kPicture),
                             .kind = PictureDifference::Identical},
                    // The load cuts the bytes after the rows; the record still holds them.
                    PairCase{.name = "BytesAfterTheRowsInOneRecord",
                             .a = makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24}),
                             .b = makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24, .extraBytes = 5}),
                             .kind = PictureDifference::SamePixels},
                    PairCase{.name = "RecordWidthFieldDiffers",
                             .a = bmp24(kPicture),
                             .b = bmp24(kPicture),
                             .kind = PictureDifference::SamePixels,
                             .recordWidthB = 64},
                    PairCase{.name = "TwentyFourAndThirtyTwoBits",
                             .a = bmp24(kPicture),
                             .b = bmp32(kPicture),
                             .kind = PictureDifference::SamePixels,
                             .format = {.bits = true}},
                    PairCase{.name = "IndexedAndItsTwentyFourBitCopy",
                             .a = kIndexed,
                             .b = bmp24(ToRgba(Bitmap::decode(kIndexed))),
                             .kind = PictureDifference::SamePixels,
                             .format = {.bits = true, .colourTable = true}},
                    PairCase{.name = "AnUnusedColourEntry",
                             .a = kIndexed,
                             .b = withColourEntry(kIndexed, 200, 0x33),
                             .kind = PictureDifference::SamePixels,
                             .format = {.colourTable = true}},
                    PairCase{.name = "ThreePixels",
                             .a = bmp24(kPicture),
                             .b = bmp24(paintedPicture(kPicture, {{1, 0}, {3, 2}, {2, 1}})),
                             .kind = PictureDifference::Pixels,
                             .changed = 3,
                             .box = {.x = 1, .y = 0, .width = 3, .height = 3}},
                    PairCase{.name = "OnlyAlpha",
                             .a = bmp32WithAlpha(kPicture, 4, 3, 0x80),
                             .b = bmp32WithAlpha(kPicture, 4, 3, 0x81),
                             .kind = PictureDifference::Pixels,
                             .changed = 1,
                             .box = {.x = 4, .y = 3, .width = 1, .height = 1}},
                    PairCase{.name = "BitsAndAPixel",
                             .a = kIndexed,
                             .b = bmp24(paintedPicture(ToRgba(Bitmap::decode(kIndexed)), {{1, 1}})),
                             .kind = PictureDifference::Format,
                             .changed = 1,
                             .box = {.x = 1, .y = 1, .width = 1, .height = 1},
                             .format = {.bits = true, .colourTable = true}},
                    PairCase{.name = "AUsedColourEntry",
                             .a = kIndexed,
                             .b = withColourEntry(kIndexed, 1, 0x33),
                             .kind = PictureDifference::Format,
                             .changed = 1,
                             .box = {.x = 0, .y = 1, .width = 1, .height = 1},
                             .format = {.colourTable = true}},
                    PairCase{.name = "Masks",
                             .a = bmp16(2, 2, 0xF800, 0x07E0, 0x001F, kWords),
                             .b = bmp16(2, 2, 0x7C00, 0x03E0, 0x001F, kWords),
                             .kind = PictureDifference::Format,
                             .changed = 2,  // blue alone and white look alike under both masks
                             .box = {.x = 0, .y = 1, .width = 2, .height = 1},
                             .format = {.masks = true}},
                    PairCase{.name = "ClearFourthBytesAndTwentyFourBits",
                             .a = bmp32Clear(kPicture),
                             .b = bmp24(kPicture),
                             .kind = PictureDifference::SamePixels,
                             .format = {.bits = true}},
                    PairCase{.name = "ClearFourthBytesAndAPixel",
                             .a = bmp32Clear(kPicture),
                             .b = bmp24(paintedPicture(kPicture, {{4, 3}})),
                             .kind = PictureDifference::Format,
                             .changed = 1,
                             .box = {.x = 4, .y = 3, .width = 1, .height = 1},
                             .format = {.bits = true}},
                    PairCase{.name = "RunLengthAndItsTwentyFourBitCopy",
                             .a = kRle,
                             .b = bmp24(ToRgba(Bitmap::decode(kRle))),
                             .kind = PictureDifference::SamePixels,
                             .format = {.bits = true, .colourTable = true}},
                    PairCase{.name = "RunLengthAndAPixel",
                             .a = kRle,
                             .b = bmp24(paintedPicture(ToRgba(Bitmap::decode(kRle)), {{3, 1}})),
                             .kind = PictureDifference::Format,
                             .changed = 1,
                             .box = {.x = 3, .y = 1, .width = 1, .height = 1},
                             .format = {.bits = true, .colourTable = true}},
                    PairCase{.name = "WidthAndHeightSwapped",
                             .a = bmp24(patternPicture(3, 2, 1)),
                             .b = bmp24(patternPicture(2, 3, 1)),
                             .kind = PictureDifference::Size},
                    PairCase{.name = "TwoEmptyPictures", .a = {}, .b = {}, .kind = PictureDifference::Identical},
                    PairCase{.name = "AnEmptyPicture", .a = {}, .b = bmp24(kPicture), .kind = PictureDifference::Size}),
    [](const testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

// A skin's load refuses rows stored top row first, but a picture put in by
// hand may hold them.
TEST(DiffPixelsTest, PairsRowsByWhereTheyAreShownNotWhereTheyAreStored) {
    const Bitmap bottomUp = Bitmap::decode(bmp24(kPicture));
    const Bitmap painted = Bitmap::decode(topDown(bmp24(paintedPicture(kPicture, {{1, 0}, {3, 3}}))));
    // Only the storage order differs here, so pairing the rows as stored would report changes
    // where none are shown.
    EXPECT_EQ(DiffPixels(bottomUp, Bitmap::decode(topDown(bmp24(kPicture)))).changed, 0u);
    const PixelDiff diff = DiffPixels(bottomUp, painted);
    EXPECT_EQ(diff.changed, 2u);
    // The box spans both painted pixels, (1, 0) and (3, 3): columns 1 to 3 and rows 0 to 3, hence
    // 3 x 4 around just two changes.
    EXPECT_EQ(diff.box, (PixelBox{.x = 1, .y = 0, .width = 3, .height = 4}));
    // The overload for RGBA pictures must agree with the one for bitmaps, whatever order the rows
    // are stored in.
    EXPECT_EQ(diff.changed, DiffPixels(ToRgba(bottomUp), ToRgba(painted)).changed);
    // 4 x 5 and 5 x 4 both hold 20 pixels, so this passes only if width and height are checked,
    // not just the number of pixels.
    EXPECT_THROW(DiffPixels(bottomUp, Bitmap::decode(bmp24(patternPicture(4, 5, 3)))), std::invalid_argument);
}

// ---- two skins ----

Bytes skinOf(const std::vector<Bytes>& pictures, uint32_t headerWord = 0x5A0B0C0D, uint32_t padding = 8,
             std::vector<PictureId> ids = {}) {
    SkinBuilder builder;
    // The two objects and the padding fix the sizes of the regions before the pictures, which the
    // tests below check by number.
    builder.objects(2).headerWord(headerWord).paddingBeforeData(padding);
    for (size_t i = 0; i < pictures.size(); ++i)
        builder.addBmp(pictures[i], i < ids.size() ? std::optional<PictureId>(ids[i]) : std::nullopt);
    return builder.build().bytes;
}

// A loaded skin kept together with its stream, because DiffSkins takes both. The constructor body
// runs after both members are built, and it uses EXPECT_EQ since the ASSERT macros return from the
// function and cannot be used in a constructor.
struct LoadedSkin {
    explicit LoadedSkin(Bytes bytes) : file(std::move(bytes)) { EXPECT_EQ(LoadSkin(doc, file), LoadResult::Loaded); }
    MemoryStream file;
    SkinDocument doc;
};

// The skins are passed as non-const references because comparing them reads from their streams.
SkinDiff diff(LoadedSkin& a, LoadedSkin& b, Pairing pairing = Pairing::Position) {
    return DiffSkins(a.doc, a.file, b.doc, b.file, {.pairBy = pairing});
}

// This must stay below kIndexed: objects at namespace scope in one file are initialised in the
// order they are defined, and an earlier place would copy an empty vector. The three differ in
// size, so no two of them can be mistaken for each other.
const std::vector<Bytes> kPictures = {bmp24(patternPicture(4, 3, 1)), bmp24(patternPicture(6, 2, 2)), kIndexed};

TEST(DiffSkinsTest, ASkinAgainstItsCopyIsTheSame) {
    LoadedSkin a(skinOf(kPictures)), b(skinOf(kPictures));
    const SkinDiff d = diff(a, b);
    EXPECT_TRUE(d.same());
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.count(PictureDifference::Identical), 3u);
    // The region lengths are checked as well, since an empty region would also report no
    // differences.
    EXPECT_EQ(d.head.header.lengthA, kHeaderSize);
    EXPECT_EQ(d.head.objects.lengthA, 2 * kObjectEntrySize);
    EXPECT_EQ(d.head.beforeData.lengthB, 8u);
}

TEST(DiffSkinsTest, RowsSayWhatChangedAndHowEachWasPaired) {
    std::vector<Bytes> changed = kPictures;
    changed[1] = bmp24(paintedPicture(patternPicture(6, 2, 2), {{5, 1}}));
    // This keeps the 2 x 2 size of kIndexed but is stored at 24 bits with other pixels, so the row
    // is Format; another size would have made it Size.
    changed[2] = bmp24(patternPicture(2, 2, 9));
    changed.push_back(bmp24(patternPicture(1, 1, 4)));
    LoadedSkin a(skinOf(kPictures)), b(skinOf(changed));

    const SkinDiff d = diff(a, b);
    ASSERT_EQ(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[0].kind, PictureDifference::Identical);
    EXPECT_EQ(d.rows[1].kind, PictureDifference::Pixels);
    EXPECT_EQ(d.rows[1].pixels.changed, 1u);
    EXPECT_EQ(d.rows[1].pixels.box, (PixelBox{.x = 5, .y = 1, .width = 1, .height = 1}));
    EXPECT_EQ(d.rows[2].kind, PictureDifference::Format);
    EXPECT_EQ(d.rows[3].kind, PictureDifference::OnlyInB);
    // A picture without a partner still gets a row, with its missing side left as nullopt.
    EXPECT_EQ(d.rows[3].pair.a, std::nullopt);
    EXPECT_EQ(d.rows[3].pair.b, 3u);
    for (const DiffRow& row : d.rows) EXPECT_EQ(row.pair.pairedBy, Pairing::Position);
    EXPECT_FALSE(d.same());
    EXPECT_TRUE(d.head.countsChanged());
    EXPECT_EQ(d.head.pictureCountA, 3);
    EXPECT_EQ(d.head.pictureCountB, 4);
}

TEST(DiffSkinsTest, PairingByIdentifierFollowsAPictureThatMoved) {
    const PictureId p = testId(10), q = testId(11), r = testId(12);
    LoadedSkin a(skinOf(kPictures, 0x5A0B0C0D, 8, {p, q, r}));
    LoadedSkin b(skinOf({kPictures[2], kPictures[0], kPictures[1]}, 0x5A0B0C0D, 8, {r, p, q}));

    const SkinDiff byPosition = diff(a, b);
    // b holds the pictures in the order r, p, q, so each position pairs two different pictures.
    EXPECT_EQ(byPosition.count(PictureDifference::Identical), 0u);
    EXPECT_TRUE(byPosition.rows[0].identifierDiffers);

    const SkinDiff byId = diff(a, b, Pairing::Identifier);
    ASSERT_EQ(byId.rows.size(), 3u);
    EXPECT_EQ(byId.count(PictureDifference::Identical), 3u);
    // Rows follow the order of a: p is at index 1 in b, and r, the last of a, is at index 0.
    EXPECT_EQ(byId.rows[0].pair.b, 1u);
    EXPECT_EQ(byId.rows[2].pair.b, 0u);
    EXPECT_FALSE(byId.rows[0].identifierDiffers);
    EXPECT_EQ(byId.rows[0].pair.pairedBy, Pairing::Identifier);
    // The pictures are the same; where their records lie is not compared.
    EXPECT_TRUE(byId.same());
}

TEST(DiffSkinsTest, BytesBeforeThePicturesAreCountedPerRegion) {
    Bytes changedObjects = skinOf(kPictures);
    // Both offsets fall in the object directory, which starts right after the header. XOR with
    // 0xFF changes a byte whatever it held, so exactly two bytes differ.
    changedObjects[kHeaderSize + 3] ^= 0xFF;
    changedObjects[kHeaderSize + 21] ^= 0xFF;
    struct Case {
        const char* name;
        Bytes b;
        uint64_t header, objects, beforeData;
    };
    // The numbers are differing bytes, not fields: 0x5A0B0C0D and 0x5A0B0C0E differ in one byte,
    // so the first case expects 1.
    const std::vector<Case> cases = {
        {"header word", skinOf(kPictures, 0x5A0B0C0E), 1, 0, 0},
        {"object directory", changedObjects, 0, 2, 0},
        // Four bytes more before the data start: the data-start field and
        // the four bytes beyond the shorter region.
        {"padding", skinOf(kPictures, 0x5A0B0C0D, 12), 1, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedSkin a(skinOf(kPictures)), b(c.b);
        const SkinDiff d = diff(a, b);
        EXPECT_EQ(d.head.header.differing, c.header);
        EXPECT_EQ(d.head.objects.differing, c.objects);
        EXPECT_EQ(d.head.beforeData.differing, c.beforeData);
        EXPECT_FALSE(d.head.countsChanged());
        // The pictures stay Identical even in the padding case, where their records start four
        // bytes later.
        EXPECT_EQ(d.count(PictureDifference::Identical), 3u);
        // One differing byte before the pictures is enough to make the skins not the same.
        EXPECT_FALSE(d.same());
    }
}

TEST(DiffSkinsTest, ReadsTheSkinsFilesAgainFromTheirPaths) {
    // The directory has to last until DiffSkins returns, because the files are opened a second
    // time there.
    TempDir dir;
    writeFile(dir.file("a.gcf"), skinOf(kPictures));
    // 0x01020304 differs from the default 0x5A0B0C0D in each of its four bytes, which gives the
    // count of 4 below.
    writeFile(dir.file("b.gcf"), skinOf(kPictures, 0x01020304));
    SkinDocument a, b;
    ASSERT_EQ(LoadSkin(a, dir.file("a.gcf")), LoadResult::Loaded);
    ASSERT_EQ(LoadSkin(b, dir.file("b.gcf")), LoadResult::Loaded);
    // No streams are passed, so the bytes before the pictures have to come from the paths the
    // skins were loaded from.
    const SkinDiff d = DiffSkins(a, b);
    EXPECT_EQ(d.head.header.differing, 4u);
    EXPECT_EQ(d.count(PictureDifference::Identical), 3u);
}

TEST(DiffSkinsTest, ASkinThatDidNotLoadWholeIsNotCompared) {
    Bytes cut = skinOf(kPictures);
    // Ten bytes off the end cut into the last picture's record, so the load fails with a read
    // error after the header has been read.
    cut.resize(cut.size() - 10);
    MemoryStream file(cut);
    SkinDocument damaged;
    EXPECT_EQ(failureKindOf([&] { LoadSkin(damaged, file); }), FailureKind::Read);
    // The other skin is whole, so the exception can only be due to the damaged one.
    LoadedSkin whole(skinOf(kPictures));
    EXPECT_THROW(DiffSkins(whole.doc, whole.file, damaged, file), std::invalid_argument);
}

}  // namespace
