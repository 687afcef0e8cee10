// SkinDocument keeps its own rules: loaded once, its path set by the load,
// its names derived from its entries.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using skin::LoadResult;
using skin::LoadState;
using testsupport::BmpSpec;

// A small valid skin whose two pictures differ in seed and width, so that mixing them up would
// show.
testsupport::BuiltSkin twoPictures() {
    testsupport::SkinBuilder builder;
    builder.objects(1).addPicture(BmpSpec{.seed = 1}).addPicture(BmpSpec{.width = 3, .seed = 2});
    return builder.build();
}

// One way for a first load to end. The loaders capture nothing, so the lambdas in the table
// convert to plain function pointers.
struct FirstLoad {
    const char* name;
    // Loads into doc once, leaving it in state.
    void (*load)(skin::SkinDocument& doc, const testsupport::TempDir& dir);
    LoadState state;
};

// Runs the same second load after each outcome of the first, the failed ones included: a document
// takes one load, whatever came of it.
class SecondLoadTest : public ::testing::TestWithParam<FirstLoad> {};

TEST_P(SecondLoadTest, IsRefusedAndChangesNothing) {
    testsupport::TempDir dir;
    skin::SkinDocument doc;
    GetParam().load(doc, dir);
    // Confirms that the row really produced the state it names before the second load is tried.
    ASSERT_EQ(doc.state(), GetParam().state);
    const std::string path = doc.path();
    const size_t entries = doc.entries().size();

    // A valid skin, so the refusal can only come from the state of the document and not from the
    // file.
    const std::string other = twoPictures().writeTo(dir.file("other.gcf"));
    // Tries both overloads, by path and by stream. The path form must refuse before it records the
    // new path, which the path comparison after the loop would reveal.
    for (int form = 0; form < 2; ++form) {
        const auto failure = testsupport::captureFailure([&] {
            if (form == 0) {
                skin::LoadSkin(doc, other);
            } else {
                skin::FileStream stream(other, skin::FileStream::Mode::Read);
                skin::LoadSkin(doc, stream);
            }
        });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::AlreadyLoaded);
    }
    EXPECT_EQ(doc.state(), GetParam().state);
    EXPECT_EQ(doc.path(), path);
    EXPECT_EQ(doc.entries().size(), entries);
}

INSTANTIATE_TEST_SUITE_P(
    States, SecondLoadTest,
    ::testing::Values(FirstLoad{.name = "Loaded",
                                .load =
                                    [](skin::SkinDocument& doc, const testsupport::TempDir& dir) {
                                        skin::LoadSkin(doc, twoPictures().writeTo(dir.file("a.gcf")));
                                    },
                                .state = LoadState::Loaded},
                      FirstLoad{
                          .name = "NotOpened",
                          .load = [](skin::SkinDocument& doc,
                                     const testsupport::TempDir& dir) { skin::LoadSkin(doc, dir.file("missing.gcf")); },
                          .state = LoadState::NotOpened},
                      FirstLoad{.name = "Refused",
                                .load =
                                    [](skin::SkinDocument& doc, const testsupport::TempDir& dir) {
                                        testsupport::SkinBuilder builder;
                                        // A count the loader does not accept ends in Refused
                                        // without an exception, so this row needs no
                                        // captureFailure, unlike the Failed row below.
                                        builder.pictureCountField(4097);
                                        skin::LoadSkin(doc, builder.build().writeTo(dir.file("many.gcf")));
                                    },
                                .state = LoadState::Refused},
                      FirstLoad{.name = "Failed",
                                .load =
                                    [](skin::SkinDocument& doc, const testsupport::TempDir& dir) {
                                        testsupport::BuiltSkin built = twoPictures();
                                        built.bytes.resize(built.bytes.size() - 1);
                                        // This load throws part-way. The exception is caught here
                                        // so that the test can go on with the document it leaves
                                        // behind; the returned failure is not needed.
                                        testsupport::captureFailure(
                                            [&] { skin::LoadSkin(doc, built.writeTo(dir.file("cut.gcf"))); });
                                    },
                                .state = LoadState::Failed}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SkinDocumentTest, PathIsRecordedByThePathLoadEvenWhenTheFileCannotBeOpened) {
    testsupport::TempDir dir;
    skin::SkinDocument missing;
    // A file that cannot be opened is reported by the return value, not by an exception.
    EXPECT_EQ(skin::LoadSkin(missing, dir.file("missing.gcf")), LoadResult::CannotOpen);
    EXPECT_EQ(missing.path(), dir.file("missing.gcf"));
    // The attempt alone uses the document up, which agrees with the NotOpened row above, where a
    // second load is refused.
    EXPECT_FALSE(missing.empty());
}

TEST(SkinDocumentTest, StreamLoadReadsTheSameTableAndLeavesThePathEmpty) {
    testsupport::TempDir dir;
    const testsupport::BuiltSkin built = twoPictures();
    skin::SkinDocument fromFile;
    ASSERT_EQ(skin::LoadSkin(fromFile, built.writeTo(dir.file("s.gcf"))), LoadResult::Loaded);
    skin::SkinDocument fromMemory;
    skin::MemoryStream stream(built.bytes);
    ASSERT_EQ(skin::LoadSkin(fromMemory, stream), LoadResult::Loaded);

    EXPECT_TRUE(fromMemory.path().empty());
    EXPECT_EQ(fromMemory.head().dataStart, fromFile.head().dataStart);
    ASSERT_EQ(fromMemory.entries().size(), 2u);
    // Compares the decoded pixels as well as the record lengths, so both ways of loading must give
    // the same pictures and not just a table of the same shape.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fromMemory.entry(i).recordLength, fromFile.entry(i).recordLength);
        EXPECT_EQ(fromMemory.entry(i).picture.toRgb32(), fromFile.entry(i).picture.toRgb32());
    }
}

TEST(SkinDocumentTest, NamesFollowTheEntriesAlsoAfterAPartWayFailure) {
    testsupport::TempDir dir;
    testsupport::BuiltSkin built = twoPictures();
    built.bytes.resize(built.bytes.size() - 1);  // the second picture runs short
    skin::SkinDocument doc;
    const auto failure = testsupport::captureFailure([&] { skin::LoadSkin(doc, built.writeTo(dir.file("s.gcf"))); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
    // The second entry is listed and named although its picture could not be read in full.
    EXPECT_EQ(doc.names(), (std::vector<std::string>{"Img-1", "Img-2"}));
    EXPECT_EQ(doc.entries().size(), 2u);
    // Two entries make 0 and 1 the valid indexes, so 2 is the first one outside, and the message
    // repeats it.
    const auto outOfRange = testsupport::captureFailure([&] { doc.entry(2); });
    ASSERT_TRUE(outOfRange);
    EXPECT_STREQ(outOfRange->what(), "List index out of bounds (2)");
}

// The saved mark: entries whose stored bytes differ from what the last
// successful save wrote (or the opened file), each counted once; a failed
// save leaves it.
TEST(SkinDocumentTest, UnsavedReplacementsCountEntriesReplacedSinceTheLastSave) {
    testsupport::TempDir dir;
    testsupport::SkinBuilder builder;
    // Three entries let the test replace the first and last while the middle one stays as loaded
    // until after the first save.
    for (unsigned char seed = 1; seed <= 3; ++seed) builder.addPicture(BmpSpec{.seed = seed});
    const std::string source = builder.build().writeTo(dir.file("night.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), LoadResult::Loaded);
    EXPECT_TRUE(doc.saved());

    const std::vector<unsigned char> picture = testsupport::makeBmp({.width = 5, .seed = 9});
    skin::ReplacePicture(doc, 0, picture);
    skin::ReplacePicture(doc, 0, picture);  // the same entry again
    EXPECT_EQ(doc.unsavedReplacements(), 1u);
    skin::ReplacePicture(doc, 2, picture);
    EXPECT_EQ(doc.unsavedReplacements(), 2u);
    EXPECT_FALSE(doc.saved());

    // Refused: the target is the skin being read. Nothing is in a file.
    EXPECT_TRUE(testsupport::captureFailure([&] { skin::WriteSkin(doc, source, source); }));
    EXPECT_EQ(doc.unsavedReplacements(), 2u);

    // Writing to a new path succeeds and moves the saved mark, so both replaced entries now count
    // as saved.
    skin::WriteSkin(doc, source, dir.file("night_new.gcf"));
    EXPECT_TRUE(doc.saved());
    // The two counts have different starting points: replacedCount looks back to the load and a
    // save does not reset it, while unsavedReplacements looks back to the last successful save.
    EXPECT_EQ(doc.replacedCount(), 2u);  // still replaced since the load

    skin::ReplacePicture(doc, 0, picture);  // the bytes the save wrote: nothing to lose
    EXPECT_EQ(doc.unsavedReplacements(), 0u);
    skin::ReplacePicture(doc, 0, testsupport::makeBmp({.width = 5, .seed = 10}));  // replaced again after the save
    // Entry 0 now holds bytes the save did not write, and entry 1 is replaced for the first time.
    // Entry 2 still matches the save, so the count is 2 although all three entries have been
    // replaced since the load.
    skin::ReplacePicture(doc, 1, picture);
    EXPECT_EQ(doc.unsavedReplacements(), 2u);
    // Holds the bytes of the skin that was first loaded, not those of the first save; both saves
    // read from that same source.
    skin::MemoryStream memorySource(testsupport::readFile(source));
    skin::WriteSkin(doc, memorySource, dir.file("night_new2.gcf"));  // a save from a stream counts too
    EXPECT_EQ(doc.unsavedReplacements(), 0u);
}

}  // namespace
