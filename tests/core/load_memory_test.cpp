// A skin's pictures never hold more bytes than its file: records that share
// an offset share one picture, and records that overlap may not add up to
// more than the file, which bounds a load's memory by the file's size.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using testsupport::BmpSpec;
using testsupport::failureKindOf;
using Bytes = std::vector<unsigned char>;

// Picture 0's pixel rows hold a complete record of its own, which picture 1
// points at: two distinct, valid records sharing the same bytes of the file.
struct NestedRecords {
    testsupport::BuiltSkin skin;
    size_t innerBmpSize = 0;
};

NestedRecords nestedRecords(const BmpSpec& inner) {
    const Bytes innerBmp = testsupport::makeBmp(inner);
    Bytes outer = testsupport::makeBmp(BmpSpec{.width = 1, .height = 200, .bitsPerPixel = 24});
    const size_t embedAt = 54;  // the first pixel row
    Bytes record = {0x52, 0x43, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    skin::storeU32LE(record.data() + 3, static_cast<uint32_t>(4 + innerBmp.size()));
    skin::storeU16LE(record.data() + 7, static_cast<uint16_t>(inner.width));
    skin::storeU16LE(record.data() + 9, static_cast<uint16_t>(inner.height));
    record.insert(record.end(), innerBmp.begin(), innerBmp.end());
    EXPECT_LE(embedAt + record.size(), outer.size());
    std::copy(record.begin(), record.end(), outer.begin() + embedAt);

    testsupport::SkinBuilder builder;
    const size_t outerRecord = builder.addRecord({.bmp = outer, .width = 1, .height = 200});
    builder.addEntry(outerRecord);
    // The outer record starts at the data start: offset 0.
    builder.addRawEntry(static_cast<uint32_t>(skin::kRecordHeaderSize + embedAt));
    return {.skin = builder.build(), .innerBmpSize = innerBmp.size()};
}

TEST(LoadMemoryTest, OverlappingRecordsThatFitInTheFileLoad) {
    testsupport::TempDir dir;
    const NestedRecords nested = nestedRecords(BmpSpec{.width = 2, .height = 2, .bitsPerPixel = 24});
    // The outer BMP plus the small inner one stay below the file's size.
    ASSERT_LT(nested.skin.bytes.size() - nested.skin.dataStart - skin::kRecordHeaderSize + nested.innerBmpSize,
              nested.skin.bytes.size());
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, nested.skin.writeTo(dir.file("nested.gcf"))), skin::LoadResult::Loaded);
    EXPECT_EQ(doc.entries()[1].picture.width(), 2);
}

TEST(LoadMemoryTest, OverlappingRecordsClaimingMoreThanTheFileRaiseTheReadError) {
    testsupport::TempDir dir;
    const NestedRecords nested = nestedRecords(BmpSpec{.width = 8, .height = 8, .bitsPerPixel = 24});
    ASSERT_GT(nested.skin.bytes.size() - nested.skin.dataStart - skin::kRecordHeaderSize + nested.innerBmpSize,
              nested.skin.bytes.size());
    skin::SkinDocument doc;
    EXPECT_EQ(failureKindOf([&] { skin::LoadSkin(doc, nested.skin.writeTo(dir.file("nested.gcf"))); }),
              skin::FailureKind::Read);
    EXPECT_EQ(doc.state(), skin::LoadState::Failed);
    EXPECT_EQ(doc.entries().size(), 2u);
    EXPECT_EQ(doc.entries()[0].picture.height(), 200);
}

}  // namespace
