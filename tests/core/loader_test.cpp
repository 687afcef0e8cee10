/*
 * Checks LoadSkin from the file on disk to the filled SkinDocument. A test usually has a
 * SkinBuilder lay out a skin, writes the bytes into a temporary folder, loads them and compares
 * the document's head, entries, names and state with what was built. A RecordingObserver turns the
 * loader's reports into strings, so that their order can be checked too. A path that cannot be
 * opened and a picture count that is too large come back as a LoadResult, while broken or missing
 * bytes raise a failure that leaves the document partly filled.
 */
#include "skin/skin_loader.h"

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "support/failure_capture.h"
#include "support/recording_observer.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

using namespace skin;
using namespace testsupport;

namespace {

using Events = std::vector<std::string>;

// GoogleTest constructs the fixture anew for each test, so a test starts with its own folder, a
// fresh document and an observer without events. The parameterised tests below do not use it and
// make these objects themselves.
class LoadSkinTest : public ::testing::Test {
protected:
    // Gives back the path for LoadSkin. The file name is fixed, so a test that saves a second skin
    // writes to the same path.
    std::string save(const BuiltSkin& built) { return built.writeTo(dir.file("skin.gcf")); }

    TempDir dir;
    SkinDocument doc;
    RecordingObserver seen;
};

// The decoded pixels of a BMP, for comparing pictures.
std::vector<uint32_t> pixelsOf(const std::vector<unsigned char>& bmp) { return Bitmap::decode(bmp).toRgb32(); }

// ---- layout: where the record-offset fields lie ----

struct LayoutCase {
    uint16_t objects;
    size_t pictures;
    // File positions, one per picture. The test indexes this list up to pictures - 1, so a shorter
    // list would be read out of bounds.
    std::vector<uint64_t> offsetFields;
};

class RecordOffsetFieldTest : public ::testing::TestWithParam<LayoutCase> {};

// Compares the position that recordOffsetFieldOffset computes with a literal one, then the loaded
// offset with the bytes at that literal position. The literals keep a wrong formula from
// confirming itself, should builder and loader share it.
TEST_P(RecordOffsetFieldTest, LoaderReadsEachOffsetFromItsField) {
    const LayoutCase& c = GetParam();
    SkinBuilder builder;
    // With 3 bytes between records, adding up record sizes does not give the offsets; they have to
    // come from the directory.
    builder.objects(c.objects).gapBetweenRecords(3);
    for (size_t i = 0; i < c.pictures; ++i) builder.addPicture({.seed = static_cast<unsigned char>(i)});
    const BuiltSkin built = builder.build();

    TempDir dir;
    SkinDocument doc;
    ASSERT_EQ(LoadSkin(doc, built.writeTo(dir.file("s.gcf"))), LoadResult::Loaded);
    ASSERT_EQ(doc.entries().size(), c.pictures);
    for (size_t i = 0; i < c.pictures; ++i) {
        EXPECT_EQ(recordOffsetFieldOffset(c.objects, i), c.offsetFields[i]);
        EXPECT_EQ(doc.entries()[i].recordOffset, loadU32LE(built.bytes.data() + c.offsetFields[i]));
        EXPECT_EQ(doc.entries()[i].identifier, testId(i));
    }
}

// The directory follows the 44-byte header and 20 bytes per object, and the offset field lies 16
// bytes into each 20-byte entry. With 3 objects the directory starts at 44 + 60 = 104, so the
// fields are at 120 and 140.
INSTANTIATE_TEST_SUITE_P(Layouts, RecordOffsetFieldTest,
                         ::testing::Values(LayoutCase{.objects = 0, .pictures = 1, .offsetFields = {60}},
                                           LayoutCase{.objects = 1, .pictures = 1, .offsetFields = {80}},
                                           LayoutCase{.objects = 3, .pictures = 2, .offsetFields = {120, 140}}));

// ---- results and reports ----

TEST_F(LoadSkinTest, FillsTableAndReportsInOrder) {
    // The padding parts the directory from the first record, so the data start has to come from
    // the header field and not from the object and picture counts.
    const BuiltSkin built = SkinBuilder()
                                .objects(1)
                                .headerWord(0xCAFEF00D)
                                .paddingBeforeData(9)
                                .addPicture({.width = 3, .height = 2, .bitsPerPixel = 24})
                                .addPicture({.width = 5, .height = 1, .bitsPerPixel = 8, .seed = 4})
                                .build();
    ASSERT_EQ(LoadSkin(doc, save(built), seen), LoadResult::Loaded);

    // A picture is listed before its record is read, and its position is reported afterwards.
    // Names count from 1 and positions from 0, so Img-2 goes with position 1.
    EXPECT_EQ(seen.events, (Events{"size " + std::to_string(built.bytes.size()), "pictures 2", "objects 1",
                                   "range 0 2 0", "listed Img-1", "position 0", "listed Img-2", "position 1"}));
    EXPECT_EQ(doc.state(), LoadState::Loaded);
    EXPECT_EQ(doc.head().pictureCount, 2);
    EXPECT_EQ(doc.head().objectCount, 1);
    EXPECT_EQ(doc.head().headerWord, 0xCAFEF00Du);
    EXPECT_EQ(doc.head().dataStart, built.dataStart);
    EXPECT_EQ(doc.names(), (Events{"Img-1", "Img-2"}));
    ASSERT_EQ(doc.entries().size(), 2u);
    // The builder gives positions from the start of the file, the directory holds them relative to
    // the data start.
    EXPECT_EQ(doc.entries()[1].recordOffset, built.recordPositions[1] - built.dataStart);
    // The stored length covers the two 16-bit size fields as well as the BMP, hence the 4.
    EXPECT_EQ(doc.entries()[1].recordLength,
              4 + makeBmp({.width = 5, .height = 1, .bitsPerPixel = 8, .seed = 4}).size());
    EXPECT_EQ(doc.entries()[1].width, 5);
    EXPECT_EQ(doc.entries()[1].height, 1);
    EXPECT_EQ(doc.entries()[1].picture.toRgb32(),
              pixelsOf(makeBmp({.width = 5, .height = 1, .bitsPerPixel = 8, .seed = 4})));
}

TEST_F(LoadSkinTest, NoPicturesLoadsWithEmptyRange) {
    ASSERT_EQ(LoadSkin(doc, save(SkinBuilder().objects(2).build()), seen), LoadResult::Loaded);
    // 84 is the 44-byte header plus two objects of 20 bytes. The range is reported even when it is
    // empty, and nothing follows it.
    EXPECT_EQ(seen.events, (Events{"size 84", "pictures 0", "objects 2", "range 0 0 0"}));
    EXPECT_TRUE(doc.entries().empty());
    EXPECT_EQ(doc.state(), LoadState::Loaded);
}

TEST_F(LoadSkinTest, UnopenablePathReturnsMinusOneAndReportsNothing) {
    EXPECT_EQ(LoadSkin(doc, dir.file("missing.gcf"), seen), LoadResult::CannotOpen);
    EXPECT_EQ(doc.state(), LoadState::NotOpened);
    // A folder exists but cannot be loaded as a file. It gets its own document, while both loads
    // share the observer, so the one check at the end covers both.
    SkinDocument folderDoc;
    EXPECT_EQ(LoadSkin(folderDoc, dir.path().string(), seen), LoadResult::CannotOpen);
    EXPECT_TRUE(seen.events.empty());
}

TEST_F(LoadSkinTest, ExactlyTheTableSizeLoads) {
    SkinBuilder builder;
    for (size_t i = 0; i < kMaxPictures; ++i) {
        // The seed wraps after 255, so pixel patterns may repeat; this test looks at the count,
        // the last name and the last position, not at pixels.
        builder.addPicture({.width = 1, .height = 1, .seed = static_cast<unsigned char>(i)});
    }
    ASSERT_EQ(LoadSkin(doc, save(builder.build()), seen), LoadResult::Loaded);
    EXPECT_EQ(doc.entries().size(), kMaxPictures);
    EXPECT_EQ(doc.names().back(), "Img-4096");
    EXPECT_EQ(seen.events.back(), "position 4095");
}

TEST_F(LoadSkinTest, MoreThanTheTableSizeIsRefusedAfterTheSummary) {
    // Only the count field claims 4097 pictures; the file ends at byte 84, where the directory
    // would begin. The loader has to refuse on the count alone, because reading a first entry
    // would run past the end and raise a read error instead.
    const BuiltSkin built = SkinBuilder().objects(2).headerWord(7).pictureCountField(4097).build();
    EXPECT_EQ(LoadSkin(doc, save(built), seen), LoadResult::TooManyPictures);
    EXPECT_EQ(seen.events, (Events{"size 84", "pictures 4097", "objects 2"}));
    EXPECT_EQ(doc.state(), LoadState::Refused);
    EXPECT_EQ(doc.head().pictureCount, 4097);
    EXPECT_EQ(doc.head().objectCount, 2);
    EXPECT_EQ(doc.head().headerWord, 7u);
    EXPECT_EQ(doc.head().dataStart, 84u);
    EXPECT_TRUE(doc.entries().empty());
    EXPECT_TRUE(doc.names().empty());
}

// ---- records as stored ----

TEST_F(LoadSkinTest, RecordFieldsAreTakenAsStoredWhateverTheMarker) {
    SkinBuilder builder;
    builder.addEntry(builder.addRecord(
        {.bmp = makeBmp({.width = 2, .height = 2}), .width = 7, .height = 9, .marker = {'X', 'Y', 'Z'}}));
    ASSERT_EQ(LoadSkin(doc, save(builder.build())), LoadResult::Loaded);
    // The entry's size is the one in the record (7 x 9) and the picture's size is the one in the
    // BMP (2 x 2). The two are not reconciled, and the unusual marker does not stop the load.
    EXPECT_EQ(doc.entries()[0].width, 7);
    EXPECT_EQ(doc.entries()[0].height, 9);
    EXPECT_EQ(doc.entries()[0].picture.width(), 2);
    EXPECT_EQ(doc.entries()[0].picture.height(), 2);
}

TEST_F(LoadSkinTest, FollowsOffsetsInAnyOrderWithGapsAndSharedRecords) {
    SkinBuilder builder;
    std::vector<std::vector<unsigned char>> bmps;
    for (unsigned char seed = 0; seed < 3; ++seed) {
        bmps.push_back(makeBmp({.width = 2 + seed, .height = 3, .bitsPerPixel = 24, .seed = seed}));
        builder.addRecord({.bmp = bmps.back(), .width = static_cast<uint16_t>(2 + seed), .height = 3});
    }
    // The records lie in the file in another order than the entries that name them, and the fourth
    // entry names record 0 again.
    builder.placement({2, 0, 1}).gapBetweenRecords(17).addEntry(0).addEntry(1).addEntry(2).addEntry(0);
    ASSERT_EQ(LoadSkin(doc, save(builder.build())), LoadResult::Loaded);

    ASSERT_EQ(doc.entries().size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(doc.entries()[i].picture.toRgb32(), pixelsOf(bmps[i])) << i;
    EXPECT_EQ(doc.entries()[3].recordOffset, doc.entries()[0].recordOffset);
    EXPECT_EQ(doc.entries()[3].recordLength, doc.entries()[0].recordLength);
    EXPECT_EQ(doc.entries()[3].width, 2);
    EXPECT_EQ(doc.entries()[3].picture.toRgb32(), pixelsOf(bmps[0]));
    // A shared record does not mean a shared identifier: that belongs to the directory entry, so
    // the fourth entry keeps its own.
    EXPECT_EQ(doc.entries()[3].identifier, testId(3));
}

TEST_F(LoadSkinTest, RecordPositionWrapsAt4GiB) {
    // A data start near 4 GiB: every offset wraps back into the file.
    const BuiltSkin built = SkinBuilder().dataStartField(0xFFFFFF00u).addPicture({}).build();
    ASSERT_EQ(LoadSkin(doc, save(built)), LoadResult::Loaded);
    // The data start is 0x100 below 4 GiB, so the offset must be the position plus 0x100. For a
    // record at 0x40 that is 0x140, and 0xFFFFFF00 + 0x140 comes to 0x40 in 32 bits.
    EXPECT_EQ(doc.entries()[0].recordOffset, static_cast<uint32_t>(built.recordPositions[0] + 0x100));
    EXPECT_EQ(doc.entries()[0].picture.toRgb32(), pixelsOf(makeBmp({})));
}

TEST_F(LoadSkinTest, StoredPictureIsNormalisedButTheRecordLengthIsNot) {
    const auto bmp = makeBmp({.width = 3, .height = 2, .extraBytes = 6, .zeroSizeFields = true});
    SkinBuilder builder;
    builder.addEntry(builder.addRecord({.bmp = bmp, .width = 3, .height = 2}));
    ASSERT_EQ(LoadSkin(doc, save(builder.build())), LoadResult::Loaded);
    // The length still counts the 6 surplus bytes that were stored after the rows.
    EXPECT_EQ(doc.entries()[0].recordLength, 4 + bmp.size());
    EXPECT_EQ(doc.entries()[0].picture.toRgb32(), pixelsOf(bmp));
}

TEST_F(LoadSkinTest, RecordOfLengthFourHoldsTheEmptyPicture) {
    SkinBuilder builder;
    // No BMP is given, so the record holds nothing after its width and height. The ordinary
    // picture added next shows that the load goes on past an empty one.
    builder.addEntry(builder.addRecord({.width = 4, .height = 4}));
    builder.addPicture({});
    ASSERT_EQ(LoadSkin(doc, save(builder.build())), LoadResult::Loaded);
    EXPECT_EQ(doc.entries()[0].recordLength, 4u);
    EXPECT_TRUE(doc.entries()[0].picture.empty());
    EXPECT_EQ(doc.entries()[1].picture.width(), 2);
}

// ---- failures ----

// Picture 1 of three is broken; picture 0 stays and picture 2 is never read.
struct BrokenRecordCase {
    const char* name;
    RecordSpec record;
    // When true, the middle entry gets an offset beyond the file. The case's record is still
    // written, but no entry points at it.
    bool offsetPastEnd;
    FailureKind kind;
};

class BrokenRecordTest : public ::testing::TestWithParam<BrokenRecordCase> {};

TEST_P(BrokenRecordTest, StopsPartWayKeepingWhatWasRead) {
    const BrokenRecordCase& c = GetParam();
    SkinBuilder builder;
    const size_t first = builder.addRecord({.bmp = makeBmp({.seed = 1}), .width = 2, .height = 2});
    const size_t broken = builder.addRecord(c.record);
    const size_t last = builder.addRecord({.bmp = makeBmp({.seed = 2}), .width = 2, .height = 2});
    builder.addEntry(first);
    if (c.offsetPastEnd) {
        // Relative to the data start, and far past the end of this small file.
        builder.addRawEntry(0x10000);
    } else {
        builder.addEntry(broken);
    }
    builder.addEntry(last);
    // The broken record lies last in the file, so a long length runs past its end.
    builder.placement({0, 2, 1});
    const BuiltSkin built = builder.build();

    TempDir dir;
    SkinDocument doc;
    RecordingObserver seen;
    // The document is declared outside the lambda, so it outlives the failure and its partly
    // filled table can be examined.
    const auto failure = captureFailure([&] { LoadSkin(doc, built.writeTo(dir.file("s.gcf")), seen); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), c.kind) << failure->what();

    EXPECT_EQ(doc.state(), LoadState::Failed);
    // The second picture was announced, but its position is reported only after a successful read,
    // so that event is missing and nothing about the third appears.
    EXPECT_EQ(seen.events.back(), "listed Img-2");
    EXPECT_EQ(doc.names(), (Events{"Img-1", "Img-2"}));
    ASSERT_EQ(doc.entries().size(), 2u);
    EXPECT_EQ(doc.entries()[0].picture.toRgb32(), pixelsOf(makeBmp({.seed = 1})));
    const PictureEntry& failed = doc.entries()[1];
    EXPECT_EQ(failed.identifier, testId(1));
    EXPECT_TRUE(failed.picture.empty());
    if (c.offsetPastEnd) {
        EXPECT_EQ(failed.recordOffset, 0x10000u);
        // The offset comes from the directory and is kept although the record could not be
        // reached; the length, which lies in the record, stays 0.
        EXPECT_EQ(failed.recordLength, 0u);
    } else {
        EXPECT_EQ(failed.recordOffset, built.recordPositions[broken] - built.dataStart);
        // Length, width and height are stored before the BMP is judged, so they can be seen even
        // with a length field of 0 or 3.
        EXPECT_EQ(failed.recordLength, c.record.lengthField.value_or(4 + c.record.bmp.size()));
        EXPECT_EQ(failed.width, c.record.width);
        EXPECT_EQ(failed.height, c.record.height);
    }
}

// A BMP starts with the letters BM; spoiling the first one gives an invalid image, as distinct
// from one that runs short.
std::vector<unsigned char> notABmp() {
    auto bmp = makeBmp({});
    bmp[0] = 'X';
    return bmp;
}

// The length counts the 4 bytes of width and height, so 0 and 3 are too small: 3 - 4 in unsigned
// 32-bit arithmetic would be 0xFFFFFFFF. RowsRunShort is different, for its record lies whole in
// the file and it is the BMP inside that lacks a byte.
INSTANTIATE_TEST_SUITE_P(
    Records, BrokenRecordTest,
    ::testing::Values(
        BrokenRecordCase{.name = "InvalidBmp",
                         .record = {.bmp = notABmp(), .width = 2, .height = 2},
                         .offsetPastEnd = false,
                         .kind = FailureKind::InvalidImage},
        BrokenRecordCase{.name = "RowsRunShort",
                         .record = {.bmp = makeBmp({.missingBytes = 1}), .width = 2, .height = 2},
                         .offsetPastEnd = false,
                         .kind = FailureKind::Read},
        BrokenRecordCase{.name = "LengthZero",
                         .record = {.bmp = makeBmp({}), .width = 1, .height = 1, .lengthField = 0},
                         .offsetPastEnd = false,
                         .kind = FailureKind::Read},
        BrokenRecordCase{.name = "LengthThree",
                         .record = {.bmp = makeBmp({}), .width = 1, .height = 1, .lengthField = 3},
                         .offsetPastEnd = false,
                         .kind = FailureKind::Read},
        BrokenRecordCase{.name = "LengthOnePastEnd",
                         .record = {.bmp = makeBmp({}),
                                    .width = 2,
                                    .height = 2,
                                    .lengthField = static_cast<uint32_t>(4 + makeBmp({}).size() + 1)},
                         .offsetPastEnd = false,
                         .kind = FailureKind::Read},
        BrokenRecordCase{.name = "LengthNear4GiB",
                         .record = {.bmp = makeBmp({}), .width = 2, .height = 2, .lengthField = 0xFFFFFFFFu},
                         .offsetPastEnd = false,
                         .kind = FailureKind::Read},
        BrokenRecordCase{
            .name = "OffsetPastEnd", .record = {.bmp = makeBmp({})}, .offsetPastEnd = true, .kind = FailureKind::Read}),
    [](const auto& row) { return std::string(row.param.name); });

// A file cut short anywhere before the first record's BMP fails with the read
// error; the table keeps the entries read so far.
struct TruncationCase {
    const char* name;
    size_t keep;  // bytes kept of a skin with 2 objects and 1 picture
    size_t entries;
    const char* lastEvent;
};

class TruncatedSkinTest : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(TruncatedSkinTest, FailsWithReadError) {
    const TruncationCase& c = GetParam();
    BuiltSkin built = SkinBuilder().objects(2).addPicture({}).build();
    // Cutting after the build leaves the header describing the whole skin. At 100 bytes the only
    // directory entry (84 to 103) is incomplete and no entry appears. At 110 the entry is whole
    // and gets listed, but the record header (104 to 114) is cut.
    built.bytes.resize(c.keep);
    TempDir dir;
    SkinDocument doc;
    RecordingObserver seen;
    const auto failure = captureFailure([&] { LoadSkin(doc, built.writeTo(dir.file("s.gcf")), seen); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::Read);
    EXPECT_EQ(doc.state(), LoadState::Failed);
    EXPECT_EQ(doc.entries().size(), c.entries);
    // Names and entries grow together, even when the load stops early.
    EXPECT_EQ(doc.names().size(), c.entries);
    EXPECT_EQ(seen.events.back(), c.lastEvent);
}

// Layout: header 44 | 2 objects 40 | directory 20 -> record at 104: 11-byte header, BMP.
INSTANTIATE_TEST_SUITE_P(
    Cuts, TruncatedSkinTest,
    ::testing::Values(TruncationCase{.name = "Empty", .keep = 0, .entries = 0, .lastEvent = "size 0"},
                      TruncationCase{.name = "BeforePictureCount", .keep = 19, .entries = 0, .lastEvent = "size 19"},
                      TruncationCase{.name = "BeforeObjectCount", .keep = 33, .entries = 0, .lastEvent = "pictures 1"},
                      TruncationCase{.name = "InsideDirectory", .keep = 100, .entries = 0, .lastEvent = "range 0 1 0"},
                      TruncationCase{
                          .name = "InsideRecordHeader", .keep = 110, .entries = 1, .lastEvent = "listed Img-1"},
                      TruncationCase{.name = "InsideBmp", .keep = 130, .entries = 1, .lastEvent = "listed Img-1"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
