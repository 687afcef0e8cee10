/*
 * Saves loaded skins with WriteSkin into a temporary folder and checks the bytes, the reloaded
 * pictures, the reported progress and what is left in the folder. A built skin is written to disk
 * and loaded into a document, which a test may change before handing it to WriteSkin together with
 * the source path. The source path matters because the header region is carried over from that
 * file, so the failure cases alter the disk only after the load. Refusals are caught as failures,
 * and a folder listing compared with the expected names shows that nothing was added.
 */
#include "skin/replace_picture.h"
#include "skin/skin_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "skin/byte_stream.h"
#include "skin/skin_loader.h"
#include "support/failure_capture.h"
#include "support/recording_observer.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

using namespace skin;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;
using Events = std::vector<std::string>;

// The characters alone, with no terminating zero, so text("old") is three bytes and compares equal
// to what readFile returns for such a file.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Three pictures stored out of order with gaps, two objects, room before the
// data start, and bytes after the data area that a writer must not carry.
BuiltSkin sampleSkin() {
    // The pictures differ in size and depth, so a mix-up between records shows. BMP rows are
    // padded to four bytes: the widths 3, 4 and 1 at 24, 8 and 4 bits take 9, 4 and 1 bytes,
    // stored as 12, 4 and 4.
    SkinBuilder builder;
    builder.objects(2).paddingBeforeData(5).gapBetweenRecords(9).trailing(Bytes(7, 0x77));
    builder.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1});
    builder.addPicture({.width = 4, .height = 4, .bitsPerPixel = 8, .seed = 2});
    builder.addPicture({.width = 1, .height = 3, .bitsPerPixel = 4, .seed = 3});
    return builder.placement({2, 0, 1}).build();
}

// Fixture for tests that start from a skin loaded without failure. A test calls open() first,
// since doc and source have no usable content before it.
class WriteSkinTest : public ::testing::Test {
protected:
    // Writes the skin as "skin.gcf" and loads it.
    void open(const BuiltSkin& built) {
        // The path is kept because WriteSkin takes it again beside the document; the tests of a
        // changed or missing source alter the file at this path after the load.
        source = built.writeTo(dir.file("skin.gcf"));
        ASSERT_EQ(LoadSkin(doc, source), LoadResult::Loaded);
    }

    // Declared first, so it is destroyed last: the document goes while its folder still stands.
    TempDir dir;
    std::string source;
    SkinDocument doc;
};

// With no records to write, the output must end at the data start. The 11 padding bytes lie before
// it and are kept, while the 20 trailing bytes are dropped. Progress is one empty range with no
// position after it.
TEST_F(WriteSkinTest, NoPicturesGivesExactlyTheHeaderRegion) {
    const BuiltSkin built = SkinBuilder().objects(3).paddingBeforeData(11).trailing(Bytes(20, 1)).build();
    open(built);
    RecordingObserver seen;
    WriteSkin(doc, source, dir.file("new.gcf"), seen);
    EXPECT_EQ(readFile(dir.file("new.gcf")), Bytes(built.bytes.begin(), built.bytes.begin() + built.dataStart));
    EXPECT_EQ(seen.events, (Events{"range 0 0 0"}));
}

// Replacing the middle entry changes the length of its record, so the offset of entry 2 has to be
// worked out anew instead of being copied from the source. The test walks the raw bytes first and
// reloads afterwards, so an error that the writer and the loader share would still show.
TEST_F(WriteSkinTest, ReplacedPictureMovesLaterRecordsAndReloadsAsHeld) {
    const BuiltSkin built = sampleSkin();
    open(built);
    // A larger picture over entry 1, from a file with bytes after its rows:
    // the table's length counts them, the record written does not.
    ReplacePicture(doc, 1, makeBmp({.width = 9, .height = 5, .bitsPerPixel = 24, .extraBytes = 7, .seed = 9}));

    RecordingObserver seen;
    WriteSkin(doc, source, dir.file("new.gcf"), seen);
    // One position for each of the three pictures, counted from zero, after a range that gives the
    // total.
    EXPECT_EQ(seen.events, (Events{"range 0 3 0", "position 0", "position 1", "position 2"}));
    const Bytes out = readFile(dir.file("new.gcf"));

    // Records follow one another from the data start, in table order, each
    // with its true length, and the directory points at them.
    uint64_t at = built.dataStart;
    // With 54 bytes of BMP headers, entry 0 encodes to 54 + 2 * 12 = 78 bytes and the replacement
    // to 54 + 5 * 28 = 194. Their length fields are 82 and 198 and their records take 89 and 205
    // bytes, so the three offset fields read 0, 89 and 294.
    for (size_t i = 0; i < 3; ++i) {
        // A record has 11 bytes before its picture: marker 3, length 4, width 2, height 2. The
        // assertion stops the test before the reads below could pass the end of the output.
        ASSERT_LE(at + 11, out.size());
        EXPECT_TRUE(std::equal(out.begin() + at, out.begin() + at + 3, kRecordMarker)) << i;
        // Offsets count from the data start, not from the start of the file. The first argument,
        // 2, is the object count given to sampleSkin and has to change with it.
        EXPECT_EQ(loadU32LE(out.data() + recordOffsetFieldOffset(2, i)), at - built.dataStart) << i;
        // The length counts the width and height fields, 4 bytes, plus the picture, but not the
        // marker or itself. Those 7 bytes are added separately when stepping to the next record.
        const uint32_t length = loadU32LE(out.data() + at + 3);
        EXPECT_EQ(length, 4 + doc.entries()[i].picture.encodedSize()) << i;
        EXPECT_EQ(loadU16LE(out.data() + at + 7), doc.entries()[i].width) << i;
        EXPECT_EQ(loadU16LE(out.data() + at + 9), doc.entries()[i].height) << i;
        at += 7 + length;
    }
    // Ending exactly here shows that neither the gaps between the source's records nor its 7
    // trailing bytes were carried over.
    EXPECT_EQ(at, out.size());

    // Everything before the data start is carried, apart from the offset fields.
    Bytes header(out.begin(), out.begin() + built.dataStart);
    // The offset fields are taken from the output, as their values were checked in the loop above;
    // the comparison then covers every other byte of the header region.
    Bytes expected(built.bytes.begin(), built.bytes.begin() + built.dataStart);
    for (size_t i = 0; i < 3; ++i) {
        const size_t field = recordOffsetFieldOffset(2, i);
        std::copy_n(out.begin() + field, 4, expected.begin() + field);
    }
    EXPECT_EQ(header, expected);

    SkinDocument reloaded;
    ASSERT_EQ(LoadSkin(reloaded, dir.file("new.gcf")), LoadResult::Loaded);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reloaded.entries()[i].identifier, doc.entries()[i].identifier) << i;
        EXPECT_EQ(reloaded.entries()[i].width, doc.entries()[i].width) << i;
        EXPECT_EQ(reloaded.entries()[i].height, doc.entries()[i].height) << i;
        EXPECT_EQ(reloaded.entries()[i].picture.toRgb32(), doc.entries()[i].picture.toRgb32()) << i;
    }
}

TEST_F(WriteSkinTest, TopDownReplacementIsSavedSoTheSkinOpensAgain) {
    open(sampleSkin());
    // An uploaded BMP with rows stored top-down (negative height).
    const Bitmap topDown = Bitmap::decode(makeBmp({.width = 5, .height = -3, .bitsPerPixel = 24, .seed = 4}));
    // Makes sure the built picture really is top-down; otherwise the test would pass without
    // trying the case.
    ASSERT_TRUE(topDown.isTopDown());
    ReplacePicture(doc, 0, makeBmp({.width = 5, .height = -3, .bitsPerPixel = 24, .seed = 4}));

    WriteSkin(doc, source, dir.file("new.gcf"));
    SkinDocument reloaded;
    ASSERT_EQ(LoadSkin(reloaded, dir.file("new.gcf")), LoadResult::Loaded);
    // The height comes back as 3, not -3, yet the pixels equal those of the top-down original, so
    // the rows were turned over and not just relabelled.
    EXPECT_EQ(reloaded.entries()[0].picture.width(), 5);
    EXPECT_EQ(reloaded.entries()[0].picture.height(), 3);
    EXPECT_EQ(reloaded.entries()[0].picture.toRgb32(), topDown.toRgb32());
}

TEST_F(WriteSkinTest, ReplacesAnExistingTargetKeepingItsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "a new file on Windows takes the permissions of its folder";
#endif
    open(sampleSkin());
    writeFile(dir.file("new.gcf"), text("old"));
    fs::permissions(dir.path() / "new.gcf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteSkin(doc, source, dir.file("new.gcf"));
    // Without this check a write that did nothing would pass, since the old file has the
    // permissions and the name expected below.
    EXPECT_NE(readFile(dir.file("new.gcf")), text("old"));
    EXPECT_EQ(fs::status(dir.file("new.gcf")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(listing(dir.path()), (Events{"new.gcf", "skin.gcf"}));
}

// As install does: the new skin replaces a link at OUT's name; the file the
// link led to keeps its bytes, and a dangling link's file is not made.
TEST_F(WriteSkinTest, ReplacesASymbolicLinkLeavingTheFileItLedTo) {
#ifdef _WIN32
    GTEST_SKIP() << "making a symbolic link on Windows takes a privilege";
#endif
    open(sampleSkin());
    fs::create_directory(dir.path() / "real");
    writeFile(dir.file("real/out.gcf"), text("old"));
    // A relative link is resolved from the folder that holds it, so both links lead into "real"
    // whatever the current folder is.
    fs::create_symlink("real/out.gcf", dir.path() / "link.gcf");
    fs::create_symlink("real/fresh.gcf", dir.path() / "dangling.gcf");

    WriteSkin(doc, source, dir.file("link.gcf"));
    WriteSkin(doc, source, dir.file("dangling.gcf"));
    EXPECT_FALSE(fs::is_symlink(dir.path() / "link.gcf"));
    EXPECT_FALSE(fs::is_symlink(dir.path() / "dangling.gcf"));
    SkinDocument reloaded;
    EXPECT_EQ(LoadSkin(reloaded, dir.file("link.gcf")), LoadResult::Loaded);
    EXPECT_EQ(readFile(dir.file("dangling.gcf")), readFile(dir.file("link.gcf")));
    EXPECT_EQ(readFile(dir.file("real/out.gcf")), text("old"));
    // No fresh.gcf here means the dangling link was not followed to create its file.
    EXPECT_EQ(listing(dir.path() / "real"), (Events{"out.gcf"}));
}

// ---- failures leave the target as it was and nothing else behind ----

struct FailedWriteCase {
    const char* name;
    // Prepares the folder after the skin was loaded; returns the target path.
    std::string (*arrange)(const TempDir& dir);
    // Tells a bad source (Read, Open, NotSavable) from a target that cannot be written (Create).
    FailureKind kind;
    // True when the message must be exactly "Cannot create file " and the target as it was passed;
    // otherwise only the kind is checked.
    bool messageNamesTarget;
};

// Takes WithParamInterface rather than TestWithParam because WriteSkinTest already derives from
// testing::Test, which may be a base only once.
class FailedWriteTest : public WriteSkinTest, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWriteTest, LeavesExistingFilesUnchangedAndNoTemporary) {
    open(sampleSkin());
    writeFile(dir.file("new.gcf"), text("old"));
    // The order counts: arrange runs after the load, so the document describes the earlier file,
    // and before the snapshots below, so its own changes are not taken for the writer's.
    const std::string target = GetParam().arrange(dir);
    // SourceGone removes the file, so its bytes are compared only where it exists.
    const Bytes sourceBefore = fs::exists(source) ? readFile(source) : Bytes{};
    const auto before = listing(dir.path());

    const auto failure = captureFailure([&] { WriteSkin(doc, source, target); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), GetParam().kind) << failure->what();
    if (GetParam().messageNamesTarget) {
        EXPECT_EQ(failure->what(), "Cannot create file " + target);
    }

    EXPECT_EQ(listing(dir.path()), before);
    // Checked in every case, also where the target has another name.
    EXPECT_EQ(readFile(dir.file("new.gcf")), text("old"));
    if (fs::exists(source)) {
        EXPECT_EQ(readFile(source), sourceBefore);
    }
}

const FailedWriteCase kFailedWrites[] = {
    FailedWriteCase{.name = "DataStartBeyondSourceEnd",
                    .arrange =
                        [](const TempDir& d) {
                            // The file changed on disk since it was loaded.
                            Bytes cut = readFile(d.file("skin.gcf"));
                            // Too short to hold the header region the document expects, so the
                            // failure is Read rather than NotSavable.
                            cut.resize(50);
                            writeFile(d.file("skin.gcf"), cut);
                            return d.file("new.gcf");
                        },
                    .kind = FailureKind::Read,
                    .messageNamesTarget = false},
    FailedWriteCase{.name = "SourceReplacedByAnotherSkin",
                    .arrange =
                        [](const TempDir& d) {
                            // A whole, readable skin, but with one object and one picture where
                            // the document has two and three. Reading it works, so the refusal has
                            // to come from noticing the difference.
                            SkinBuilder().objects(1).addPicture({}).build().writeTo(d.file("skin.gcf"));
                            return d.file("new.gcf");
                        },
                    .kind = FailureKind::NotSavable,
                    .messageNamesTarget = false},
    FailedWriteCase{.name = "SourceGone",
                    .arrange =
                        [](const TempDir& d) {
                            fs::remove(d.file("skin.gcf"));
                            return d.file("new.gcf");
                        },
                    .kind = FailureKind::Open,
                    .messageNamesTarget = false},
    FailedWriteCase{.name = "TargetIsAFolder",
                    .arrange =
                        [](const TempDir& d) {
                            fs::create_directory(d.path() / "folder.gcf");
                            return d.file("folder.gcf");
                        },
                    .kind = FailureKind::Create,
                    .messageNamesTarget = true},
    FailedWriteCase{.name = "TargetFolderMissing",
                    .arrange = [](const TempDir& d) { return d.file("nowhere/new.gcf"); },
                    .kind = FailureKind::Create,
                    .messageNamesTarget = true},
    // The opened skin under another name.
    FailedWriteCase{.name = "SameFileByHardLink",
                    .arrange =
                        [](const TempDir& d) {
                            // Both names are equal entries for one file, so comparing path text or
                            // resolving links would not reveal it.
                            fs::create_hard_link(d.file("skin.gcf"), d.path() / "hard.gcf");
                            return d.file("hard.gcf");
                        },
                    .kind = FailureKind::Create,
                    .messageNamesTarget = true},
#ifdef _WIN32
    // Windows names one file in many ways: any case, either slash.
    FailedWriteCase{.name = "SameFileByAnotherSpelling",
                    .arrange = [](const TempDir& d) { return testsupport::otherSpelling(d.file("skin.gcf")); },
                    .kind = FailureKind::Create,
                    .messageNamesTarget = true},
#else
    // Making a symbolic link on Windows takes a privilege.
    FailedWriteCase{.name = "SameFileBySymbolicLink",
                    .arrange =
                        [](const TempDir& d) {
                            // Unlike a link to some other file, which is replaced, a link that
                            // leads to the opened skin is refused.
                            fs::create_symlink("skin.gcf", d.path() / "soft.gcf");
                            return d.file("soft.gcf");
                        },
                    .kind = FailureKind::Create,
                    .messageNamesTarget = true},
#endif
    FailedWriteCase{.name = "SameFileByDotPath",
                    .arrange = [](const TempDir& d) { return (d.path() / "." / "skin.gcf").string(); },
                    .kind = FailureKind::Create,
                    .messageNamesTarget = true},
    FailedWriteCase{
        .name = "SameFileByParentPath",
        .arrange = [](const TempDir& d) { return (d.path() / ".." / d.path().filename() / "skin.gcf").string(); },
        .kind = FailureKind::Create,
        .messageNamesTarget = true},
};

INSTANTIATE_TEST_SUITE_P(Cases, FailedWriteTest, ::testing::ValuesIn(kFailedWrites),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WriteSkinTest, RefusesTheOpenedSkinByRelativePath) {
    open(sampleSkin());
    const Bytes sourceBefore = readFile(source);
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    const auto failure = captureFailure([&] { WriteSkin(doc, source, "skin.gcf"); });
    // The current folder belongs to the whole process, so it is restored before the assertions,
    // which may leave the test early.
    fs::current_path(previous);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->what(), std::string("Cannot create file skin.gcf"));
    EXPECT_EQ(readFile(source), sourceBefore);
    EXPECT_EQ(listing(dir.path()), (Events{"skin.gcf"}));
}

// ---- documents that cannot be written back ----

struct UnsavableCase {
    const char* name;
    BuiltSkin skin;
    // Empty means the load must raise nothing, so the refusal is left to WriteSkin.
    std::optional<FailureKind> loadFailure;  // raised by the load, if any
    const char* message;
};

class UnsavableTest : public ::testing::TestWithParam<UnsavableCase> {};

TEST_P(UnsavableTest, RefusesBeforeWritingAnything) {
    TempDir dir;
    const std::string source = GetParam().skin.writeTo(dir.file("skin.gcf"));
    SkinDocument doc;
    // A part-way failure is one of the cases.
    EXPECT_EQ(failureKindOf([&] { LoadSkin(doc, source); }), GetParam().loadFailure);
    const auto failure = captureFailure([&] { WriteSkin(doc, source, dir.file("new.gcf")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::NotSavable);
    EXPECT_EQ(failure->what(), std::string(GetParam().message));
    EXPECT_EQ(listing(dir.path()), (Events{"skin.gcf"}));
}

// The first picture is whole and the second lacks its last byte, so the load raises Read after it
// has begun and leaves a document that must not be saved.
BuiltSkin failsAtSecondPicture() {
    SkinBuilder builder;
    builder.addPicture({});
    builder.addEntry(builder.addRecord({.bmp = makeBmp({.missingBytes = 1}), .width = 2, .height = 2}));
    return builder.build();
}

INSTANTIATE_TEST_SUITE_P(
    Documents, UnsavableTest,
    ::testing::Values(UnsavableCase{.name = "TooManyPictures",
                                    .skin = SkinBuilder().pictureCountField(5000).build(),
                                    .loadFailure = std::nullopt,
                                    .message = "The skin has more than 4096 pictures; it cannot be saved."},
                      UnsavableCase{.name = "FailedPartWay",
                                    .skin = failsAtSecondPicture(),
                                    .loadFailure = FailureKind::Read,
                                    .message = "The skin was not loaded completely; it cannot be saved."},
                      // Directory entry at 44..63, data start 60: the offset field lies in the data area.
                      UnsavableCase{
                          .name = "DirectoryPastDataStart",
                          .skin = SkinBuilder().dataStartField(60).addPicture({}).build(),
                          .loadFailure = std::nullopt,
                          .message = "The skin's picture directory reaches past its data start; it cannot be saved."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WriteSkinRefusalTest, NothingLoadedIsNothingToSave) {
    TempDir dir;
    const std::string source = SkinBuilder().build().writeTo(dir.file("skin.gcf"));
    SkinDocument never;
    SkinDocument notOpened;
    ASSERT_EQ(LoadSkin(notOpened, dir.file("missing.gcf")), LoadResult::CannotOpen);
    // One document was never loaded, the other had a load that returned CannotOpen without raising
    // a failure. The source is a valid skin, so the refusal can only come from the document's
    // state.
    for (const SkinDocument* doc : {&never, &notOpened}) {
        const auto failure = captureFailure([&] { WriteSkin(*doc, source, dir.file("new.gcf")); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), FailureKind::NotSavable);
    }
    EXPECT_FALSE(fs::exists(dir.file("new.gcf")));
}

}  // namespace
