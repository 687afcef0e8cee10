// Failing disks, hostile folders and files changed behind the program's back:
// no failure may leave a half-written skin, touch an existing target or leave
// the temporary file behind, and each raises the failure the user is shown.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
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
using testsupport::captureFailure;
using testsupport::failureKindOf;
using testsupport::listing;
using testsupport::readFile;
using testsupport::writeFile;
using testsupport::WritePlan;
using Bytes = std::vector<unsigned char>;

// Three pictures in three pixel formats behind two objects: enough records
// that the writes of a save reach every step of the writer.
testsupport::SkinBuilder smallSkin(unsigned char seed = 1, uint16_t objects = 2) {
    // The seed varies the pixels and the object count varies the layout, so smallSkin(7, 5) is a
    // valid skin that does not match the default one. The pictures use seeds seed, seed + 1 and
    // seed + 2 to keep their contents apart.
    testsupport::SkinBuilder builder;
    builder.objects(objects)
        .addPicture(BmpSpec{.width = 3, .height = 2, .bitsPerPixel = 24, .seed = seed})
        .addPicture(BmpSpec{.width = 4, .height = 2, .bitsPerPixel = 8, .seed = static_cast<unsigned char>(seed + 1)})
        .addPicture(BmpSpec{.width = 9, .height = 3, .bitsPerPixel = 1, .seed = static_cast<unsigned char>(seed + 2)});
    return builder;
}

// The document is loaded from the file on disk and the builder's result is kept beside it, so
// tests can alter the file after loading and still look up where its data and records began.
class SavedSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        built = smallSkin().build();
        source = dir.file("night.gcf");
        built.writeTo(source);
        ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    }

    // Saves from the opened skin through the test seam.
    void writeThrough(const std::string& target, const skin::OutputWrapper& wrap) {
        // This form of WriteSkin takes the source as an open stream, so it is opened anew for each
        // save; the wrapper goes around the output.
        skin::FileStream opened(source, skin::FileStream::Mode::Read);
        skin::WriteSkin(doc, opened, target, skin::silentObserver(), wrap);
    }

    testsupport::TempDir dir;
    testsupport::BuiltSkin built;
    std::string source;
    skin::SkinDocument doc;
};

// ---- a disk that fails at the k-th write ----

TEST_F(SavedSkinTest, FailingAtAnyWriteLeavesNoHalfSkinAndNoTemporaryFile) {
    // With failAt left at 0 no write fails, because the counter is already 1 at the first
    // comparison. This run just counts the writes and yields the complete file to compare with.
    WritePlan counting;
    const std::string reference = dir.file("reference.gcf");
    writeThrough(reference, testsupport::failingPer(counting));
    ASSERT_GE(counting.writes, 3 * 4u) << "a save of three records takes at least four writes each";
    const Bytes complete = readFile(reference);
    const Bytes sourceBytes = readFile(source);

    const std::string target = dir.file("night_new.gcf");
    const Bytes previous = {'o', 'l', 'd', ' ', 's', 'k', 'i', 'n'};
    // Runs the whole series twice, since a failed save has two things to respect: a missing target
    // must stay missing, and an existing one must keep its old bytes.
    for (bool targetExists : {false, true}) {
        // The write count comes from the undisturbed save, so k reaches each write of that save in
        // turn. With 12 writes, say, there would be 12 failing saves per pass.
        for (size_t k = 1; k <= counting.writes; ++k) {
            SCOPED_TRACE("write " + std::to_string(k) + (targetExists ? ", target exists" : ", no target"));
            if (targetExists) writeFile(target, previous);
            // Taken after the old target is put in place, so an equal listing afterwards rules out
            // both a leftover temporary file and a new target.
            const auto before = listing(dir.path());

            // A fresh plan for each k, because the count of writes seen has to start again from 0.
            WritePlan plan{.failAt = k};
            EXPECT_EQ(failureKindOf([&] { writeThrough(target, testsupport::failingPer(plan)); }),
                      skin::FailureKind::Write);
            EXPECT_EQ(listing(dir.path()), before) << "a temporary file was left, or a target appeared";
            if (targetExists) {
                EXPECT_EQ(readFile(target), previous);
            }
            EXPECT_EQ(readFile(source), sourceBytes);
        }
        // After the first pass there is no target and this does nothing, as removing a missing
        // file is no error. After the second it clears the old one, so the final save starts
        // without a target.
        fs::remove(target);
    }
    // The same save, undisturbed, still writes the complete skin.
    WritePlan never;
    writeThrough(target, testsupport::failingPer(never));
    EXPECT_EQ(readFile(target), complete);
}

// ---- a target folder that refuses new files ----

// Makes a folder immutable (chattr +i), which holds also against root; undone
// on scope exit so the temporary folder can be removed.
class ImmutableFolder {
public:
    // O_DIRECTORY makes the open fail on anything but a folder. If any step here fails, applied_
    // stays false and the caller has to find another way; the constructor itself does not throw.
    explicit ImmutableFolder(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0) return;
        // Adds the flag to those already set, and flags_ keeps the original set for the destructor
        // to restore.
        int locked = flags_ | FS_IMMUTABLE_FL;
        applied_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &locked) == 0;
    }
    ~ImmutableFolder() {
        // Restored only if the lock was set, and before the close, because the call needs the
        // descriptor.
        if (applied_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would restore the flags and close the same descriptor a second time.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool applied() const { return applied_; }

private:
    int fd_;
    int flags_ = 0;
    bool applied_ = false;
};

TEST_F(SavedSkinTest, ReadOnlyTargetFolderRaisesCannotCreateAndChangesNothing) {
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    const std::string target = (locked / "night_new.gcf").string();
    const Bytes previous = {'k', 'e', 'p', 't'};
    // Written before the folder is locked, since afterwards no file can be created in it.
    writeFile(target, previous);

    // Held in an optional so that it can be dropped early when the flag did not take. Otherwise it
    // ends with the test body, before the fixture removes the temporary folder.
    std::optional<ImmutableFolder> immutable(std::in_place, locked);
    if (!immutable->applied()) {
        immutable.reset();
        // Permission bits do not hold back root, so without the immutable flag there is nothing
        // left to test with.
        if (::geteuid() == 0) {
            GTEST_SKIP() << "running as root on a file system without the immutable flag: "
                            "no way to make a folder refuse new files";
        }
        // Without the write bit no file can be created, while read and execute still let the test
        // list the folder and read the old target.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const auto failure = captureFailure([&] { skin::WriteSkin(doc, source, target); });
    ASSERT_TRUE(failure) << "the save went through into a folder that refuses new files";
    EXPECT_EQ(failure->kind(), skin::FailureKind::Create);
    EXPECT_EQ(std::string(failure->what()), "Cannot create file " + target);
    // The old target is the sole file left, so the refused save added nothing beside it.
    EXPECT_EQ(listing(locked), std::vector<std::string>{"night_new.gcf"});
    EXPECT_EQ(readFile(target), previous);
}

TEST_F(SavedSkinTest, TargetInAFolderWithoutFilesRaisesCannotCreate) {
    // /proc takes no new files, whoever asks.
    const std::string target = "/proc/zorm-night_new.gcf";
    const auto failure = captureFailure([&] { skin::WriteSkin(doc, source, target); });
    ASSERT_TRUE(failure) << "a file was created in /proc";
    EXPECT_EQ(failure->kind(), skin::FailureKind::Create);
    // The message has to name the target the caller asked for, not the temporary file a save
    // writes first.
    EXPECT_EQ(std::string(failure->what()), "Cannot create file " + target);
}

// ---- the opened skin changed between open and save ----

struct SourceChange {
    const char* name;
    // Returns the bytes the opened file holds at save time.
    Bytes (*change)(const Bytes& opened, uint32_t dataStart);
    // A source that ends too early gives Read; one that is long enough but no longer holds what
    // was opened gives NotSavable.
    skin::FailureKind kind;  // of the failure the save raises
};

class ChangedSourceTest : public SavedSkinTest, public ::testing::WithParamInterface<SourceChange> {};

TEST_P(ChangedSourceTest, SaveRaisesAndLeavesTheTargetAlone) {
    // SetUp() has already loaded the document, so this changes the file behind it: the document
    // still describes the old content when the save goes back to the source.
    writeFile(source, GetParam().change(readFile(source), built.dataStart));
    const std::string target = dir.file("night_new.gcf");
    const Bytes previous = {'k', 'e', 'p', 't'};
    writeFile(target, previous);
    // Listed after both files are written, so the one thing that could alter it is the save
    // itself.
    const auto before = listing(dir.path());

    EXPECT_EQ(failureKindOf([&] { skin::WriteSkin(doc, source, target); }), GetParam().kind);
    EXPECT_EQ(readFile(target), previous);
    EXPECT_EQ(listing(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    OpenedSkin, ChangedSourceTest,
    ::testing::Values(SourceChange{.name = "Emptied",
                                   .change = [](const Bytes&, uint32_t) { return Bytes{}; },
                                   .kind = skin::FailureKind::Read},
                      SourceChange{.name = "TruncatedInsideTheHeader",
                                   .change = [](const Bytes& b, uint32_t) { return Bytes(b.begin(), b.begin() + 30); },
                                   .kind = skin::FailureKind::Read},
                      SourceChange{
                          .name = "TruncatedBeforeTheDataStart",
                          .change = [](const Bytes& b,
                                       uint32_t dataStart) { return Bytes(b.begin(), b.begin() + dataStart - 1); },
                          .kind = skin::FailureKind::Read},
                      SourceChange{.name = "ReplacedByASkinOfAnotherLayout",
                                   .change = [](const Bytes&, uint32_t) { return smallSkin(7, 5).build().bytes; },
                                   .kind = skin::FailureKind::NotSavable},
                      SourceChange{.name = "ReplacedByText",
                                   .change =
                                       [](const Bytes&, uint32_t) {
                                           // One character repeated 300 times has none of the
                                           // structure of a skin, and the save must refuse it by
                                           // content and not copy it into the target.
                                           const std::string text(300, 'x');
                                           return Bytes(text.begin(), text.end());
                                       },
                                   .kind = skin::FailureKind::NotSavable}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SavedSkinTest, SourceCutAfterTheDataStartStillSavesFromMemory) {
    // The records come from memory; only the carried header region is read.
    Bytes bytes = readFile(source);
    // Cuts exactly at the data start, one byte more than the TruncatedBeforeTheDataStart row
    // keeps. That byte decides between a Read failure and a complete save.
    bytes.resize(built.dataStart);
    writeFile(source, bytes);
    const std::string target = dir.file("night_new.gcf");
    skin::WriteSkin(doc, source, target);

    skin::SkinDocument reloaded;
    ASSERT_EQ(skin::LoadSkin(reloaded, target), skin::LoadResult::Loaded);
    ASSERT_EQ(reloaded.entries().size(), doc.entries().size());
    // Compares decoded pixels, which shows that the pictures came through whole although the
    // source no longer held any records.
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        EXPECT_EQ(reloaded.entries()[i].picture.toRgb32(), doc.entries()[i].picture.toRgb32()) << "picture " << i;
    }
}

// ---- extraction where a picture's file name is taken by a folder ----

class FolderInTheWayTest : public SavedSkinTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(FolderInTheWayTest, RaisesCannotCreateForThatFileAndKeepsTheEarlierOnes) {
    const size_t blocked = GetParam();
    const fs::path folder = dir.path() / "night";
    // Creates the extraction folder and, inside it, a folder with the name of the blocked
    // picture's file. The index is zero-based and the file number one higher, so blocked 1 takes
    // Img-2.bmp.
    fs::create_directories(folder / ("Img-" + std::to_string(blocked + 1) + ".bmp"));

    skin::FileStream skinFile(source, skin::FileStream::Mode::Read);
    const std::string blockedFile = (folder / ("Img-" + std::to_string(blocked + 1) + ".bmp")).string();
    const auto failure = captureFailure([&] { skin::ExtractAllPictures(doc, skinFile, folder.string()); });
    ASSERT_TRUE(failure) << "the extraction went through a folder in the way";
    EXPECT_EQ(failure->kind(), skin::FailureKind::Create);
    EXPECT_EQ(std::string(failure->what()), "Cannot create file " + blockedFile);
    const Bytes stored = readFile(source);
    // With blocked 1 the expected outcome is Img-1.bmp complete, Img-2.bmp still an empty folder
    // and Img-3.bmp absent.
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        const fs::path file = folder / ("Img-" + std::to_string(i + 1) + ".bmp");
        SCOPED_TRACE(file.string());
        if (i < blocked) {
            // The BMP starts right after the record header. Its size is the record length less 4,
            // as that length counts four bytes which are not part of the picture file.
            const uint64_t bmpAt = built.recordPositions[i] + skin::kRecordHeaderSize;
            const Bytes expected(stored.begin() + static_cast<long>(bmpAt),
                                 stored.begin() + static_cast<long>(bmpAt + doc.entries()[i].recordLength - 4));
            EXPECT_EQ(readFile(file.string()), expected);
        } else if (i == blocked) {
            EXPECT_TRUE(fs::is_directory(file));
            EXPECT_TRUE(fs::is_empty(file));
        } else {
            // Extraction stops at the first failure, so later pictures are not attempted even
            // though their names are free.
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

// First, middle and last picture: the first leaves no earlier files to keep, and the last leaves
// no later ones to be absent.
INSTANTIATE_TEST_SUITE_P(Picture, FolderInTheWayTest, ::testing::Values(0u, 1u, 2u));

// ---- names the shell would trip over ----

class AwkwardPathTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AwkwardPathTest, OpenSaveAndExtractWork) {
    testsupport::TempDir dir;
    // The parameter is a relative path with one folder level, so both the folder and the file name
    // are awkward. It is joined to the temporary folder, so a leading dash appears inside the full
    // path and not at its start.
    const fs::path skinPath = dir.path() / fs::path(GetParam());
    fs::create_directories(skinPath.parent_path());
    const testsupport::BuiltSkin built = smallSkin().build();
    built.writeTo(skinPath.string());

    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, skinPath.string()), skin::LoadResult::Loaded);
    ASSERT_EQ(doc.entries().size(), 3u);

    // The saved skin and the extraction folder are both derived from the path the document
    // reports, so the awkward name has to survive loading as well as reopening.
    const std::string saved = skin::SkinStem(doc.path()) + "_new.gcf";
    skin::WriteSkin(doc, doc.path(), saved);
    skin::SkinDocument reloaded;
    ASSERT_EQ(skin::LoadSkin(reloaded, saved), skin::LoadResult::Loaded);
    EXPECT_EQ(reloaded.entries().size(), 3u);

    const std::string folder = skin::SkinStem(doc.path());
    skin::FileStream skinFile(doc.path(), skin::FileStream::Mode::Read);
    skin::ExtractAllPictures(doc, skinFile, folder);
    for (size_t i = 0; i < 3; ++i) {
        const std::string file = (fs::path(folder) / ("Img-" + std::to_string(i + 1) + ".bmp")).string();
        // Checks each size against the loaded entry, again without the four extra bytes that the
        // record length counts; a missing or shortened file shows up here.
        EXPECT_EQ(readFile(file).size(), doc.entries()[i].recordLength - 4) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, AwkwardPathTest,
                         ::testing::Values("with spaces/night skin.gcf", "ночь/ночной скин.gcf", "-folder/-night.gcf",
                                           "Ünïcödé ✓/--.gcf"));

}  // namespace
