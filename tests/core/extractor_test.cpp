/*
 * Checks that extraction copies the stored bytes of each loaded entry into numbered BMP files, and
 * what is left behind when it cannot. The tests build a skin, load it into a document and then
 * hand that document to ExtractAllPictures together with a separate stream on the skin's bytes.
 * The document supplies the entries and the stream the picture data, so a test can damage the one
 * after the other was filled. A recording observer captures the progress calls where their order
 * matters.
 */
#include "skin/extractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "skin/byte_stream.h"
#include "skin/picture_folder.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "support/failure_capture.h"
#include "support/recording_observer.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

using namespace skin;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::string>;

// Three stored images, one with size fields that disagree with its data,
// stored out of order; a fourth entry shares the first record. Record 2 lies
// last in the file.
struct Sample {
    // In record order, which is also entry order for the first three entries; each is the exact
    // content expected in the extracted file.
    std::vector<Bytes> bmps;
    BuiltSkin skin;
};

Sample sample() {
    Sample s;
    // The trailing bytes and zeroed size fields would be lost or corrected if the picture were
    // decoded and written anew, so a byte-for-byte match shows a plain copy.
    s.bmps = {makeBmp({.width = 3, .height = 2, .extraBytes = 5, .zeroSizeFields = true, .seed = 1}),
              makeBmp({.width = 4, .height = 4, .bitsPerPixel = 8, .seed = 2}),
              makeBmp({.width = 2, .height = 1, .bitsPerPixel = 1, .seed = 3})};
    SkinBuilder builder;
    builder.objects(1).gapBetweenRecords(4);
    // The 1 by 1 given for each record disagrees with the real dimensions, 3 by 2 for the first,
    // so an extraction relying on those fields would not reproduce the file.
    for (const Bytes& bmp : s.bmps) builder.addEntry(builder.addRecord({.bmp = bmp, .width = 1, .height = 1}));
    // The fourth entry points at record 0 again. In the file the records lie in the order 1, 0, 2,
    // so walking it from front to back would number the pictures wrongly.
    builder.addEntry(0).placement({1, 0, 2});
    s.skin = builder.build();
    return s;
}

class ExtractAllPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        skinPath = s.skin.writeTo(dir.file("night.gcf"));
        ASSERT_EQ(LoadSkin(doc, skinPath), LoadResult::Loaded);
    }
    std::string folder() const { return dir.file("night"); }
    // File numbers start at 1 while entries start at 0: entry 0 is Img-1.bmp.
    Bytes extracted(int number) const { return readFile(folder() + "/Img-" + std::to_string(number) + ".bmp"); }

    TempDir dir;
    // Initialised when the fixture is constructed, so the skin is ready by the time SetUp() writes
    // it out.
    Sample s = sample();
    std::string skinPath;
    SkinDocument doc;
};

TEST_F(ExtractAllPicturesTest, CopiesEveryStoredImageByteForByteIntoANewFolder) {
    FileStream file(skinPath, FileStream::Mode::Read);
    RecordingObserver seen;
    ExtractAllPictures(doc, file, folder(), seen);

    // The range is announced once, before any position, and each position is the zero-based entry
    // index: four entries give 0 to 3.
    EXPECT_EQ(seen.events, (Names{"range 0 4 0", "position 0", "position 1", "position 2", "position 3"}));
    EXPECT_EQ(listing(folder()), (Names{"Img-1.bmp", "Img-2.bmp", "Img-3.bmp", "Img-4.bmp"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(extracted(i + 1), s.bmps[i]) << i;
    EXPECT_EQ(extracted(4), s.bmps[0]);
}

TEST_F(ExtractAllPicturesTest, ReplacesFilesAlreadyInTheFolder) {
    fs::create_directory(folder());
    // Much longer than the 3 by 2 picture that replaces it, so a file overwritten without being
    // cut would keep a tail of these bytes and fail the comparison.
    writeFile(folder() + "/Img-1.bmp", Bytes(5000, 0x11));
    writeFile(folder() + "/notes.txt", {'k'});
    FileStream file(skinPath, FileStream::Mode::Read);
    ExtractAllPictures(doc, file, folder());
    EXPECT_EQ(extracted(1), s.bmps[0]);
    EXPECT_EQ(readFile(folder() + "/notes.txt"), Bytes{'k'});
}

TEST_F(ExtractAllPicturesTest, MakesEveryMissingLevelOfTheFolder) {
    const std::string deep = dir.file("deep/two/night");
    FileStream file(skinPath, FileStream::Mode::Read);
    ExtractAllPictures(doc, file, deep);
    EXPECT_EQ(listing(skin::PathFromUtf8(deep)), (Names{"Img-1.bmp", "Img-2.bmp", "Img-3.bmp", "Img-4.bmp"}));
}

// The first picture's file cannot be created; the reason names the folder
// and why it could not be made.
TEST_F(ExtractAllPicturesTest, FolderThatCannotBeMadeIsNamedWithTheReason) {
    // A plain file stands where a parent folder is needed, so nothing can be created beneath it,
    // whatever the user's rights.
    writeFile(dir.file("blocker"), {'x'});
    const std::string under = dir.file("blocker/night");
    FileStream file(skinPath, FileStream::Mode::Read);
    const auto failure = captureFailure([&] { ExtractAllPictures(doc, file, under); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Create);
    EXPECT_EQ(failure->what(), "Cannot create file " + skin::PictureFolder(under, ".bmp").fileOf(0));
    EXPECT_TRUE(failure->reason().starts_with("its folder " + under + " cannot be made: ")) << failure->reason();
}

// A skin with no pictures needs no folder: one that cannot be made is no failure.
TEST_F(ExtractAllPicturesTest, NoPicturesIntoAFolderThatCannotBeMadeIsNoFailure) {
    writeFile(dir.file("blocker"), {'x'});
    const std::string empty = testsupport::SkinBuilder().build().writeTo(dir.file("empty.gcf"));
    SkinDocument none;
    ASSERT_EQ(LoadSkin(none, empty), LoadResult::Loaded);
    FileStream file(empty, FileStream::Mode::Read);
    RecordingObserver observer;
    ExtractAllPictures(none, file, dir.file("blocker/empty"), observer);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"range 0 0 0"}));
}

// The header's picture count is not walked: only the entries the load filled.
TEST(ExtractFilledEntriesTest, RefusedLoadExtractsNothing) {
    TempDir dir;
    const std::string path = SkinBuilder().pictureCountField(60000).build().writeTo(dir.file("big.gcf"));
    SkinDocument doc;
    // 60000 is above the limit of 4096 pictures. This refusal comes back as a result, not as a
    // failure, and leaves the document without entries.
    ASSERT_EQ(LoadSkin(doc, path), LoadResult::TooManyPictures);
    FileStream file(path, FileStream::Mode::Read);
    RecordingObserver seen;
    ExtractAllPictures(doc, file, dir.file("big"), seen);
    EXPECT_EQ(seen.events, (Names{"range 0 0 0"}));
    // The folder is still made when there is nothing to put into it; with no pictures, just the
    // failure to make it is passed over.
    EXPECT_TRUE(fs::is_directory(dir.file("big")));
    EXPECT_TRUE(listing(dir.file("big")).empty());
}

TEST(ExtractFilledEntriesTest, PartWayLoadExtractsUpToTheFailingPicture) {
    TempDir dir;
    Bytes invalid = makeBmp({.seed = 7});
    // Breaks the "BM" signature a BMP begins with, while the record around it stays well formed
    // and can still be copied.
    invalid[0] = 'X';
    SkinBuilder builder;
    builder.addPicture({});
    builder.addEntry(builder.addRecord({.bmp = invalid, .width = 2, .height = 2}));
    builder.addPicture({});
    const std::string path = builder.build().writeTo(dir.file("s.gcf"));
    SkinDocument doc;
    EXPECT_EQ(failureKindOf([&] { LoadSkin(doc, path); }), FailureKind::InvalidImage);
    // The good picture and the one that failed are kept; the third was not reached, and so is not
    // extracted either.
    ASSERT_EQ(doc.entries().size(), 2u);

    FileStream file(path, FileStream::Mode::Read);
    ExtractAllPictures(doc, file, dir.file("s"));
    EXPECT_EQ(listing(dir.file("s")), (Names{"Img-1.bmp", "Img-2.bmp"}));
    EXPECT_EQ(readFile(dir.file("s/Img-2.bmp")), invalid);  // stored bytes, not decoded ones
}

// ---- records that break while extracting ----

struct BadRecordCase {
    const char* name;
    // Changes the skin's bytes after the load; record 2 (Img-3) lies last.
    void (*damage)(Bytes& skin, uint64_t record2);
};

class BadRecordTest : public ExtractAllPicturesTest, public ::testing::WithParamInterface<BadRecordCase> {};

TEST_P(BadRecordTest, FailsWithReadErrorKeepingEarlierFilesOnly) {
    // The document was loaded from the intact file, so its entries still describe the layout from
    // before the damage; the changed bytes reach the extractor through the memory stream alone.
    Bytes damaged = s.skin.bytes;
    GetParam().damage(damaged, s.skin.recordPositions[2]);
    MemoryStream file(damaged);

    const auto failure = captureFailure([&] { ExtractAllPictures(doc, file, folder()); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::Read);
    // Img-3 fails and leaves no file, not even a partial one. Img-4 is missing too, although its
    // record 0 is intact, because extraction stops at the first failure.
    EXPECT_EQ(listing(folder()), (Names{"Img-1.bmp", "Img-2.bmp"}));
    EXPECT_EQ(extracted(2), s.bmps[1]);
}

// The length is a little-endian 32-bit field at bytes 3 to 6 of the record. It counts four bytes
// beyond the BMP, so the rows with 0 and 3 leave less than nothing for the picture, and 0xFFFFFFF0
// reaches far past the end of the file.
void setLength(Bytes& skin, uint64_t record, uint32_t length) { storeU32LE(skin.data() + record + 3, length); }

INSTANTIATE_TEST_SUITE_P(
    Damage, BadRecordTest,
    ::testing::Values(
        BadRecordCase{.name = "CutInsideBmp", .damage = [](Bytes& b, uint64_t r) { b.resize(r + 11 + 10); }},
        BadRecordCase{.name = "CutInsideRecordHeader", .damage = [](Bytes& b, uint64_t r) { b.resize(r + 9); }},
        BadRecordCase{.name = "LengthPastEnd", .damage = [](Bytes& b, uint64_t r) { setLength(b, r, 0xFFFFFFF0u); }},
        BadRecordCase{.name = "LengthZero", .damage = [](Bytes& b, uint64_t r) { setLength(b, r, 0); }},
        BadRecordCase{.name = "LengthThree", .damage = [](Bytes& b, uint64_t r) { setLength(b, r, 3); }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
