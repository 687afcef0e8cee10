// ReplacePicture: the one way a picture is replaced. Either every step works
// and the entry takes the new picture, or the entry stays exactly as it was.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/failure.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using skin::FailureKind;
using testsupport::BmpSpec;
using Bytes = std::vector<unsigned char>;

// Three entries over two records: entries 0 and 2 share the first, entry 1 has the second.
// Replacing entry 0 therefore also shows whether a change leaks into an entry that used the same
// record.
class ReplacePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::SkinBuilder builder;
        builder.addPicture(BmpSpec{.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1})
            .addPicture(BmpSpec{.width = 4, .height = 2, .bitsPerPixel = 8, .seed = 2})
            .addEntry(0);  // a third entry sharing the first record
        // The load must succeed before any test runs, since the tests index the entries directly
        // and expect none of them to be marked as replaced yet.
        ASSERT_EQ(skin::LoadSkin(doc, builder.build().writeTo(dir.file("night.gcf"))), skin::LoadResult::Loaded);
    }

    testsupport::TempDir dir;
    skin::SkinDocument doc;
};

TEST_F(ReplacePictureTest, EntryTakesThePictureItsSizeAndTheFileLength) {
    // Depth, size and trailing bytes all differ from the picture being replaced, so a field left
    // at its old value shows up in the checks.
    const Bytes file = testsupport::makeBmp({.width = 9, .height = 5, .bitsPerPixel = 16, .extraBytes = 3, .seed = 7});
    testsupport::writeFile(dir.file("new.bmp"), file);
    // Has to be taken before the replacement, as it is the only record of what entry 2 showed
    // until then.
    const auto sharedBefore = doc.entry(2).picture.toRgb32();

    skin::ReplacePicture(doc, 0, dir.file("new.bmp"));

    const skin::PictureEntry& entry = doc.entry(0);
    EXPECT_EQ(entry.width, 9);
    EXPECT_EQ(entry.height, 5);
    // The 4 added bytes are the record's dimension fields, which its length counts along with the
    // BMP.
    EXPECT_EQ(entry.recordLength, file.size() + 4);  // the file as it is, bytes after the rows included
    EXPECT_EQ(entry.picture.toRgb32(), skin::Bitmap::decode(file).toRgb32());
    EXPECT_TRUE(entry.replaced);
    // One, although two entries listed the old record: the count follows entries, not records.
    EXPECT_EQ(doc.replacedCount(), 1u);
    // The entry that shared the old record keeps the old picture.
    EXPECT_EQ(doc.entry(2).picture.toRgb32(), sharedBefore);
    EXPECT_FALSE(doc.entry(2).replaced);
}

// The entry's size fields are 16 bits wide, so 70000 is stored as 70000 - 65536 = 4464, while the
// decoded picture keeps its real width. The replacement is accepted, not refused. At 1 bit per
// pixel the single row takes only 8752 bytes.
TEST_F(ReplacePictureTest, DimensionFieldsKeepTheLow16BitsOfAWiderPicture) {
    skin::ReplacePicture(doc, 1, testsupport::makeBmp({.width = 70000, .height = 1, .bitsPerPixel = 1}));
    EXPECT_EQ(doc.entry(1).width, 70000 % 65536);
    EXPECT_EQ(doc.entry(1).picture.width(), 70000);
}

// One replacement that must be refused, with the failure it must raise.
struct FailingReplacement {
    const char* name;
    // The fixture has three entries, so 0 to 2 exist and 3 is the first index out of range.
    size_t index;
    // Makes the file to upload in folder and returns its path.
    std::string (*make)(const testsupport::TempDir& dir);
    // The kind tells at which step the replacement was refused, so a case cannot pass by failing
    // for some other reason.
    FailureKind kind;
    // When false the message is not checked at all; it does not mean the path must be absent from
    // it.
    bool messageNamesFile;
};

// Adds WithParamInterface instead of deriving from TestWithParam, which would bring in a second
// ::testing::Test base beside the fixture's own.
class FailingReplacementTest : public ReplacePictureTest, public ::testing::WithParamInterface<FailingReplacement> {};

TEST_P(FailingReplacementTest, LeavesTheEntryAsItWas) {
    const FailingReplacement& c = GetParam();
    const std::string path = c.make(dir);
    // A copy, not a reference: a reference would follow the document's own changes and the
    // comparison below could never fail.
    const std::vector<skin::PictureEntry> before = doc.entries();

    const auto failure = testsupport::captureFailure([&] { skin::ReplacePicture(doc, c.index, path); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), c.kind) << failure->what();
    if (c.messageNamesFile) {
        EXPECT_NE(std::string(failure->what()).find(path), std::string::npos) << failure->what();
    }

    // Fatal, because the loop indexes the document by the old count.
    ASSERT_EQ(doc.entries().size(), before.size());
    // Goes over all entries, not just the one named by the case: the failure must not touch a
    // neighbour either, and index 3 has no entry of its own to look at.
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const skin::PictureEntry& now = doc.entry(i);
        EXPECT_EQ(now.recordLength, before[i].recordLength);
        EXPECT_EQ(now.width, before[i].width);
        EXPECT_EQ(now.height, before[i].height);
        EXPECT_EQ(now.picture.toRgb32(), before[i].picture.toRgb32());
        EXPECT_FALSE(now.replaced);
    }
}

// A file with nothing wrong in it, so that the index is the only ground for refusing the
// replacement.
std::string validBmp(const testsupport::TempDir& dir) {
    testsupport::writeFile(dir.file("valid.bmp"), testsupport::makeBmp({}));
    return dir.file("valid.bmp");
}

// The make functions are captureless lambdas or plain functions because the field is a function
// pointer; they run inside the test, once its temporary folder exists.
INSTANTIATE_TEST_SUITE_P(
    Uploads, FailingReplacementTest,
    ::testing::Values(FailingReplacement{.name = "MissingFile",
                                         .index = 0,
                                         .make =
                                             [](const testsupport::TempDir& dir) { return dir.file("missing.bmp"); },
                                         .kind = FailureKind::Open,
                                         .messageNamesFile = true},
                      FailingReplacement{.name = "Folder",
                                         .index = 0,
                                         .make = [](const testsupport::TempDir& dir) { return dir.path().string(); },
                                         .kind = FailureKind::Open,
                                         .messageNamesFile = true},
                      FailingReplacement{.name = "NotABitmap",
                                         .index = 1,
                                         .make =
                                             [](const testsupport::TempDir& dir) {
                                                 // The file opens and reads without trouble, so the
                                                 // refusal has to come from decoding it.
                                                 testsupport::writeFile(dir.file("text.bmp"), Bytes(64, 'x'));
                                                 return dir.file("text.bmp");
                                             },
                                         .kind = FailureKind::InvalidImage,
                                         .messageNamesFile = false},
                      // Longer than a record's 32-bit length can hold: refused from its
                      // size alone, before any byte is read (the file is sparse).
                      FailingReplacement{.name = "LongerThanARecord",
                                         .index = 0,
                                         .make =
                                             [](const testsupport::TempDir& dir) {
                                                 const std::string path = dir.file("huge.bmp");
                                                 // Begins as a real BMP, leaving the length as the
                                                 // only fault, and gives resize_file the existing
                                                 // file it needs.
                                                 testsupport::writeFile(path, testsupport::makeBmp({}));
                                                 std::filesystem::resize_file(path, skin::kMaxRecordBmpLength + 1);
                                                 return path;
                                             },
                                         .kind = FailureKind::TooLarge,
                                         .messageNamesFile = true},
                      FailingReplacement{.name = "IndexBeyondTheEntries",
                                         .index = 3,
                                         .make = validBmp,
                                         .kind = FailureKind::ListIndex,
                                         .messageNamesFile = false}),
    [](const auto& row) { return std::string(row.param.name); });

// The longest BMP is 0xFFFFFFFB bytes: adding the 4 bytes of dimensions gives 0xFFFFFFFF, the
// largest 32-bit value. One byte more would need 0x100000000, and the result is then empty instead
// of a length wrapped to 0.
TEST(RecordLengthTest, LongestBmpIsFourBytesUnderThe32BitField) {
    EXPECT_EQ(skin::RecordLengthFor(0), 4u);
    EXPECT_EQ(skin::RecordLengthFor(skin::kMaxRecordBmpLength), 0xFFFFFFFFu);
    EXPECT_FALSE(skin::RecordLengthFor(skin::kMaxRecordBmpLength + 1));
}

}  // namespace
