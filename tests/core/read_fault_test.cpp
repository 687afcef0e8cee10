// A disk that fails to read after any number of bytes: every read of the
// load, the save and the extraction reports the read error, and nothing is
// left half-written.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/failing_stream.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BmpSpec;
using testsupport::FailingStream;
using testsupport::FaultPlan;
using testsupport::listing;
using testsupport::readFile;
using Bytes = std::vector<unsigned char>;

// Each test first runs its operation on a healthy stream to count the bytes it reads, then repeats
// it once for every smaller limit, so the failure lands on each byte in turn. The cleanly loaded
// document and the built bytes are the reference for what must survive.
class ReadFaultTest : public ::testing::Test {
protected:
    // Gives every picture a record of its own, in three bit depths. A fatal failure here makes
    // GoogleTest skip the test body, so the tests can rely on a loaded document.
    void SetUp() override {
        testsupport::SkinBuilder builder;
        builder.objects(1)
            .addPicture(BmpSpec{.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1})
            .addPicture(BmpSpec{.width = 4, .height = 2, .bitsPerPixel = 8, .seed = 2})
            .addPicture(BmpSpec{.width = 9, .height = 3, .bitsPerPixel = 1, .seed = 3});
        built = builder.build();
        source = built.writeTo(dir.file("night.gcf"));
        ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    }

    // The stored BMP of picture i, as extraction must write it.
    Bytes storedBmp(size_t i) const {
        // Indexing the record positions by entry number works only because no two entries share a
        // record here. The entry's record length also counts the dimension fields, which are taken
        // off to leave the BMP alone.
        const auto at = static_cast<long>(built.recordPositions[i] + skin::kRecordHeaderSize);
        const auto length = static_cast<long>(doc.entry(i).recordLength - skin::kRecordDimensionsSize);
        return Bytes(built.bytes.begin() + at, built.bytes.begin() + at + length);
    }

    // Declared first and so destroyed last: the folder outlives the other members.
    testsupport::TempDir dir;
    testsupport::BuiltSkin built;
    std::string source;
    skin::SkinDocument doc;
};

TEST_F(ReadFaultTest, LoadReportsTheReadErrorAtEveryByte) {
    // Without a limit the plan only counts. The stream reports into it by reference, so the total
    // is still there after the stream is gone.
    FaultPlan counting;
    {
        skin::FileStream file(source, skin::FileStream::Mode::Read);
        FailingStream stream(file, counting);
        skin::SkinDocument clean;
        ASSERT_EQ(skin::LoadSkin(clean, stream), skin::LoadResult::Loaded);
    }
    // Proves that the load read past the directory into the records; otherwise the loop below
    // would never try a failure inside a picture.
    ASSERT_GT(counting.bytesRead, built.dataStart);

    // Stops short of the full count, since a limit equal to it would let the load succeed. Limit 0
    // fails the very first read.
    for (uint64_t limit = 0; limit < counting.bytesRead; ++limit) {
        SCOPED_TRACE("reads fail after " + std::to_string(limit) + " bytes");
        skin::FileStream file(source, skin::FileStream::Mode::Read);
        FaultPlan plan{.readLimit = limit};
        FailingStream stream(file, plan);
        skin::SkinDocument loaded;
        const auto failure = testsupport::captureFailure([&] { skin::LoadSkin(loaded, stream); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
        EXPECT_EQ(loaded.state(), skin::LoadState::Failed);
        // Entries before the one that failed are whole.
        for (size_t i = 0; i + 1 < loaded.entries().size(); ++i) {
            EXPECT_EQ(loaded.entry(i).picture.toRgb32(), doc.entry(i).picture.toRgb32()) << i;
        }
    }
}

TEST_F(ReadFaultTest, SaveReportsTheReadErrorAndLeavesTheTargetAlone) {
    const std::string target = dir.file("night_new.gcf");
    const Bytes previous = {'k', 'e', 'p', 't'};
    testsupport::writeFile(target, previous);
    // Taken after the target is written, so the target belongs to the expected listing.
    const auto before = listing(dir.path());

    FaultPlan counting;
    {
        skin::FileStream file(source, skin::FileStream::Mode::Read);
        FailingStream stream(file, counting);
        skin::WriteSkin(doc, stream, dir.file("reference.gcf"));
        // The reference file is not in the listing taken above, so leaving it would fail every
        // comparison in the loop.
        fs::remove(dir.file("reference.gcf"));
    }
    ASSERT_GE(counting.bytesRead, built.dataStart);

    for (uint64_t limit = 0; limit < counting.bytesRead; ++limit) {
        SCOPED_TRACE("reads fail after " + std::to_string(limit) + " bytes");
        skin::FileStream file(source, skin::FileStream::Mode::Read);
        FaultPlan plan{.readLimit = limit};
        FailingStream stream(file, plan);
        const auto failure = testsupport::captureFailure([&] { skin::WriteSkin(doc, stream, target); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
        EXPECT_EQ(readFile(target), previous);
        EXPECT_EQ(listing(dir.path()), before) << "a temporary file was left behind";
    }
}

TEST_F(ReadFaultTest, ExtractionWritesOnlyWholePictures) {
    const fs::path folder = dir.path() / "night";
    FaultPlan counting;
    {
        skin::FileStream file(source, skin::FileStream::Mode::Read);
        FailingStream stream(file, counting);
        skin::ExtractAllPictures(doc, stream, folder.string());
        // The counting run leaves a full set of pictures, which would hide what the first failing
        // run wrote.
        fs::remove_all(folder);
    }

    for (uint64_t limit = 0; limit < counting.bytesRead; ++limit) {
        SCOPED_TRACE("reads fail after " + std::to_string(limit) + " bytes");
        skin::FileStream file(source, skin::FileStream::Mode::Read);
        FaultPlan plan{.readLimit = limit};
        FailingStream stream(file, plan);
        const auto failure =
            testsupport::captureFailure([&] { skin::ExtractAllPictures(doc, stream, folder.string()); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::Read);

        // The files present are the first pictures, each complete; no
        // temporary is left.
        const std::vector<std::string> files = listing(folder);
        // Any limit below the full count costs at least one picture.
        ASSERT_LT(files.size(), doc.entries().size());
        // Looking up the first n names catches gaps and strays alike: with two files present they
        // must be Img-1.bmp and Img-2.bmp, so a temporary file in place of either shows up as a
        // missing name.
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string name = skin::DisplayName(i) + ".bmp";
            ASSERT_NE(std::find(files.begin(), files.end(), name), files.end()) << "missing " << name;
            EXPECT_EQ(readFile((folder / name).string()), storedBmp(i)) << name;
        }
        // Each pass must start without the pictures of the one before.
        fs::remove_all(folder);
    }
}

}  // namespace
