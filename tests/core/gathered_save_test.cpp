// A save straight to its file gathers the records into few pwritev calls,
// the pictures' rows written from where they lie in memory. It must write
// exactly what the save writes one write at a time (through the test seam),
// also past the IOV_MAX pieces one call takes, for top-down rows written
// in reverse, for compressed pictures and for empty ones.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/failing_stream.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using testsupport::BmpSpec;
using testsupport::makeBmp;

TEST(GatheredSaveTest, WritesWhatTheSaveWritesOneWriteAtATime) {
    testsupport::TempDir dir;
    testsupport::SkinBuilder builder;
    builder.objects(3);
    const size_t count = 1500;  // about three pieces a picture: several calls of at most IOV_MAX pieces
    for (size_t i = 0; i < count; ++i) {
        const auto bits = static_cast<uint16_t>(std::vector<int>{1, 4, 8, 16, 24, 32}[i % 6]);
        builder.addPicture(BmpSpec{.width = static_cast<int32_t>(1 + i % 37),
                                   .height = static_cast<int32_t>(1 + i % 5),
                                   .bitsPerPixel = bits,
                                   .extraBytes = i % 3,
                                   .seed = static_cast<unsigned char>(i)});
    }
    const std::string source = builder.build().writeTo(dir.file("many.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    // Rows stored top-down are written bottom-up, one piece per row; an empty
    // picture writes nothing; a compressed one goes back as its bytes.
    skin::ReplacePicture(doc, 5, makeBmp({.width = 7, .height = -9, .bitsPerPixel = 24, .seed = 9}));
    skin::ReplacePicture(doc, 6, makeBmp({.width = 0, .height = 3}));
    skin::ReplacePicture(doc, 7, makeBmp({.width = 4, .height = 2, .bitsPerPixel = 8, .compression = 1}));
    ASSERT_TRUE(doc.entry(5).picture.isTopDown());
    ASSERT_TRUE(doc.entry(6).picture.empty());
    ASSERT_TRUE(doc.entry(7).picture.isCompressed());

    const std::string gathered = dir.file("gathered.gcf"), oneByOne = dir.file("one_by_one.gcf");
    skin::WriteSkin(doc, source, gathered);
    testsupport::FaultPlan noFault;
    {
        skin::FileStream file(source, skin::FileStream::Mode::Read);
        skin::WriteSkin(doc, file, oneByOne, skin::silentObserver(), testsupport::failingPer(noFault));
    }
    ASSERT_GT(noFault.writes, 2 * count);
    const std::vector<unsigned char> written = testsupport::readFile(gathered);
    EXPECT_EQ(written, testsupport::readFile(oneByOne));

    skin::SkinDocument reloaded;
    ASSERT_EQ(skin::LoadSkin(reloaded, gathered), skin::LoadResult::Loaded);
    ASSERT_EQ(reloaded.entries().size(), doc.entries().size());
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        EXPECT_EQ(reloaded.entry(i).picture.toRgb32(), doc.entry(i).picture.toRgb32()) << i;
    }
}

}  // namespace
