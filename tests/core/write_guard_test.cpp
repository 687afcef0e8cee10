// What the program writes never lands on what it reads, never goes through
// a link, fits the folder's name limit, leaves nothing of a killed run behind
// and is not committed from a source that changed meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/files_being_read.h"
#include "skin/observer.h"
#include "skin/record_scan.h"
#include "skin/save_document.h"
#include "skin/skin_copy.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/temporary_file.h"
#include "skin/utf8_path.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using testsupport::TempDir;

const Bytes kOld = {'o', 'l', 'd'};

testsupport::BuiltSkin threePictures() {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1})
        .addPicture({.width = 4, .height = 3, .bitsPerPixel = 8, .seed = 2})
        .addPicture({.width = 2, .height = 2, .bitsPerPixel = 24, .seed = 3});
    return builder.build();
}

void writeNew(const std::string& target) {
    skin::WriteFileReplacing(target, [](skin::ByteStream& out) { out.write("new", 3); });
}

std::optional<skin::SkinError> refusal(const std::function<void()>& run) { return testsupport::captureFailure(run); }

void expectBeingRead(const std::optional<skin::SkinError>& failure, const std::string& target) {
    ASSERT_TRUE(failure) << "nothing refused " << target;
    EXPECT_EQ(failure->kind(), skin::FailureKind::Create);
    EXPECT_EQ(skin::WithReason(*failure), "Cannot create file " + target + ": it is the skin being read");
}

// ---- files being read ----

TEST(FilesBeingRead, AnOpenFileIsRefusedUnderAnyNameUntilClosed) {
    TempDir dir;
    testsupport::writeFile(dir.file("skin.gcf"), kOld);
    fs::create_directory(dir.file("sub"));
    const std::string other = dir.file("sub/../skin.gcf");
    {
        skin::FileStream read(dir.file("skin.gcf"), skin::FileStream::Mode::Read);
        expectBeingRead(refusal([&] { writeNew(other); }), other);
        EXPECT_EQ(testsupport::readFile(dir.file("skin.gcf")), kOld);
    }
    writeNew(other);
    EXPECT_EQ(testsupport::readFile(dir.file("skin.gcf")), (Bytes{'n', 'e', 'w'}));
}

TEST(FilesBeingRead, ARunKeepsEveryFileItReadListedToItsEnd) {
    TempDir dir;
    const std::string picture = dir.file("Img-1.bmp");
    testsupport::writeFile(picture, kOld);
    {
        const skin::ReadRun run;
        skin::FileStream(picture, skin::FileStream::Mode::Read).close();
        expectBeingRead(refusal([&] { writeNew(picture); }), picture);
    }
    writeNew(picture);
    EXPECT_EQ(testsupport::readFile(picture), (Bytes{'n', 'e', 'w'}));
}

TEST(FilesBeingRead, ALoadedSkinStaysListedWhileItsDocumentLives) {
    TempDir dir;
    const std::string path = threePictures().writeTo(dir.file("skin.gcf"));
    const std::string other = dir.file("./skin.gcf");
    {
        skin::SkinDocument doc;
        ASSERT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded);
        const skin::SkinDocument copy = doc;
        expectBeingRead(refusal([&] { writeNew(other); }), other);
        expectBeingRead(refusal([&] { skin::SaveDocument(copy, other); }), other);
    }
    writeNew(other);
}

// An extraction into the folder that holds the skin as one of its pictures'
// names writes nothing at all, not even the pictures before that one.
struct ExtractionCase {
    const char* name;
    void (*extract)(const std::string& skinPath, const std::string& folder);
};

class GuardedExtractionTest : public ::testing::TestWithParam<ExtractionCase> {};

TEST_P(GuardedExtractionTest, RefusesBeforeItsFirstFile) {
    TempDir dir;
    const std::string folder = dir.file("x1");
    fs::create_directory(folder);
    const Bytes skinBytes = threePictures().bytes;
    const std::string stored = skin::Utf8FromPath(skin::PathFromUtf8(folder) / "Img-2.bmp");  // as joined
    testsupport::writeFile(stored, skinBytes);

    expectBeingRead(refusal([&] { GetParam().extract(folder + "/./Img-2.bmp", folder); }), stored);

    EXPECT_EQ(testsupport::readFile(stored), skinBytes);
    EXPECT_EQ(testsupport::listing(folder), std::vector<std::string>{"Img-2.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Extractions, GuardedExtractionTest,
                         ::testing::Values(ExtractionCase{"Streamed",
                                                          [](const std::string& skinPath, const std::string& folder) {
                                                              skin::ExtractScan extraction;
                                                              skin::ScanAndExtract(extraction, skinPath, folder);
                                                          }},
                                           ExtractionCase{"FromTheDocument",
                                                          [](const std::string& skinPath, const std::string& folder) {
                                                              skin::SkinDocument doc;
                                                              skin::LoadSkin(doc, skinPath);
                                                              skin::FileStream file(skinPath,
                                                                                    skin::FileStream::Mode::Read);
                                                              skin::ExtractAllPictures(doc, file, folder);
                                                          }}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- the writes themselves: unnamed files and named ones ----

class TemporaryNamesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { skin::AllowUnnamedTemporaryFiles(GetParam()); }
    void TearDown() override { skin::AllowUnnamedTemporaryFiles(true); }
    TempDir dir;
};

#ifndef _WIN32
// As install does: the link goes, the file it led to stays as it was.
TEST_P(TemporaryNamesTest, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
    testsupport::writeFile(dir.file("elsewhere.bin"), kOld);
    fs::create_symlink("elsewhere.bin", dir.path() / "link.bin");
    fs::create_symlink("missing.bin", dir.path() / "dangling.bin");

    writeNew(dir.file("link.bin"));
    writeNew(dir.file("dangling.bin"));

    EXPECT_EQ(testsupport::readFile(dir.file("elsewhere.bin")), kOld);
    for (const char* name : {"link.bin", "dangling.bin"}) {
        EXPECT_FALSE(fs::is_symlink(dir.path() / name)) << name;
        EXPECT_EQ(testsupport::readFile(dir.file(name)), (Bytes{'n', 'e', 'w'})) << name;
    }
    EXPECT_EQ(testsupport::listing(dir.path()),
              (std::vector<std::string>{"dangling.bin", "elsewhere.bin", "link.bin"}));
}
#endif

// The hidden name beside a target whose name takes the folder's whole limit
// stays within it; so does one with a letter of several bytes at the cut.
TEST_P(TemporaryNamesTest, ATargetOfTheLongestNameReplacesAnExistingFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a path past 260 characters takes the system's long paths";
#endif
    // 240 + 3 bytes, the cut, falls inside the first three-byte letter.
    const std::string withLetters = std::string(241, 'n').append("\xe5\xa4\x9c\xe5\xa4\x9c").append(8, 'z');
    for (const std::string& name : {std::string(255, 'n'), withLetters}) {
        const std::string target = dir.file(name);
        testsupport::writeFile(target, kOld);
        writeNew(target);
        writeNew(target);  // and once more, now that it exists as written
        EXPECT_EQ(testsupport::readFile(target), (Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>{name});
        fs::remove(target);
    }
}

#ifndef _WIN32
// The next write of a target removes what a killed run left for it: hidden
// files of the program's own pattern for that target that no program holds.
TEST_P(TemporaryNamesTest, TheNextWriteRemovesWhatAKilledRunLeft) {
    const std::string target = dir.file("night.gcf");
    const pid_t child = fork();
    if (child == 0) {
        skin::AllowUnnamedTemporaryFiles(false);  // a named file, which a kill leaves
        skin::TemporaryFile file(target);
        const Bytes part(1 << 16, 7);
        file.stream().write(part.data(), part.size());
        file.stream().flush();
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = testsupport::listing(dir.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".night.gcf.zsm-", 0), 0u) << left[0];

    writeNew(target);

    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>{"night.gcf"});
}

// Only the program's own leftovers go: not a file another write holds, not
// another target's, not a name of another pattern, not a link.
TEST_P(TemporaryNamesTest, OnlyAbandonedFilesOfTheTargetsPatternGo) {
    const std::string target = dir.file("night.gcf");
    for (const char* name : {".night.gcf.zsm-Ab3xY9", ".night.gcf.zsm-Held00", ".night.gcf.zsm-abc",
                             ".night.gcf.backup", ".other.gcf.zsm-Ab3xY9", "night.gcf.zsm-Ab3xY9"})
        testsupport::writeFile(dir.file(name), kOld);
    fs::create_symlink(".night.gcf.zsm-Ab3xY9", dir.path() / ".night.gcf.zsm-Link00");
    const int held = ::open(dir.file(".night.gcf.zsm-Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    writeNew(target);
    ::close(held);

    EXPECT_EQ(
        testsupport::listing(dir.path()),
        (std::vector<std::string>{".night.gcf.backup", ".night.gcf.zsm-Held00", ".night.gcf.zsm-Link00",
                                  ".night.gcf.zsm-abc", ".other.gcf.zsm-Ab3xY9", "night.gcf", "night.gcf.zsm-Ab3xY9"}));
}

// A picture folder is read once for every picture's leftovers; the cut
// stem of the longest name is recognised as well.
TEST_P(TemporaryNamesTest, LeftoversOfPicturesAndOfLongNamesGo) {
    const std::string folder = dir.file("night");
    fs::create_directory(folder);
    testsupport::writeFile(folder + "/.Img-3.bmp.zsm-Q1w2e3", kOld);
    testsupport::writeFile(folder + "/.Img-30.bmp.zsm-Q1w2e3", kOld);  // a picture the skin has not
    const std::string skinPath = threePictures().writeTo(dir.file("night.gcf"));
    skin::ExtractScan extraction;
    ASSERT_EQ(skin::ScanAndExtract(extraction, skinPath, folder), skin::LoadResult::Loaded);
    EXPECT_EQ(testsupport::listing(folder),
              (std::vector<std::string>{".Img-30.bmp.zsm-Q1w2e3", "Img-1.bmp", "Img-2.bmp", "Img-3.bmp"}));

    const std::string longName(255, 'n');
    std::string left(1, '.');  // appended: GCC 12 warns falsely (-Wrestrict) on "." + name
    left.append(243, 'n').append(".zsm-Q1w2e3");
    testsupport::writeFile(dir.file(left), kOld);
    writeNew(dir.file(longName));
    EXPECT_FALSE(fs::exists(dir.file(left)));
}
#endif

INSTANTIATE_TEST_SUITE_P(Files, TemporaryNamesTest, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? std::string("Unnamed") : std::string("Named"); });

// ---- a source changed while it is read is not committed ----

// Changes the skin file when the copy reports its first picture written.
class ChangeMidway final : public skin::SkinObserver {
public:
    explicit ChangeMidway(std::function<void()> change) : change_(std::move(change)) {}
    void progressPosition(int position) override {
        if (position == 0 && change_) std::exchange(change_, nullptr)();
    }

private:
    std::function<void()> change_;
};

// The byte at offset changed in place, the file's size kept; its time set
// apart, as a writer a moment later leaves it.
void changeByte(const std::string& path, size_t offset) {
    Bytes bytes = testsupport::readFile(path);
    bytes.at(offset) ^= 0x5A;
    {
        skin::FileStream rewrite(path, skin::FileStream::Mode::Create);
        rewrite.write(bytes.data(), bytes.size());
        rewrite.close();
    }
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
}

struct ChangeCase {
    const char* name;
    // Changes the skin at path, built as skin.
    void (*change)(const std::string& path, const testsupport::BuiltSkin& skin);
};

const ChangeCase kChanges[] = {
    {"PixelByte",
     [](const std::string& path, const testsupport::BuiltSkin& skin) {
         changeByte(path, skin.recordPositions.at(2) + skin::kRecordHeaderSize + 54 + 1);
     }},
    {"HeaderByte", [](const std::string& path, const testsupport::BuiltSkin&) { changeByte(path, 5); }},
    // A copy with one pixel changed moved over the skin, with the skin's time.
    {"SameLayoutMovedOver",
     [](const std::string& path, const testsupport::BuiltSkin& skin) {
         Bytes bytes = skin.bytes;
         bytes.at(skin.recordPositions.at(2) + skin::kRecordHeaderSize + 54 + 1) ^= 0x5A;
         const std::string copy = path + ".copy";
         testsupport::writeFile(copy, bytes);
         fs::last_write_time(copy, fs::last_write_time(path));
         fs::rename(copy, path);
     }},
};

struct Save {
    const char* name;
    bool midway;  // the skin changes while it is open
    // Saves the skin at path to out, calling change once part-way.
    void (*save)(const std::string& path, const std::string& out, const std::function<void()>& change);
};

const Save kSaves[] = {
    {"CopySkin", true,
     [](const std::string& path, const std::string& out, const std::function<void()>& change) {
         ChangeMidway observer(change);
         skin::CopySkin(path, out, nullptr, observer);
     }},
    // Save as, import and carry: the document was loaded before the save
    // begins; the file changed after the load or while it is copied.
    {"SaveDocumentAfterTheLoad", false,
     [](const std::string& path, const std::string& out, const std::function<void()>& change) {
         skin::SkinDocument doc;
         skin::LoadSkin(doc, path);
         change();
         skin::SaveDocument(doc, out);
     }},
    {"SaveDocument", true,
     [](const std::string& path, const std::string& out, const std::function<void()>& change) {
         skin::SkinDocument doc;
         skin::LoadSkin(doc, path);
         ChangeMidway observer(change);
         skin::SaveDocument(doc, out, observer);
     }},
    {"WriteSkin", true,
     [](const std::string& path, const std::string& out, const std::function<void()>& change) {
         skin::SkinDocument doc;
         skin::LoadSkin(doc, path);
         ChangeMidway observer(change);
         skin::WriteSkin(doc, path, out, observer);
     }},
};

class SourceChangedTest : public ::testing::TestWithParam<std::tuple<Save, ChangeCase>> {};

TEST_P(SourceChangedTest, IsRefusedAndTheTargetKeepsItsBytes) {
    const auto& [save, change] = GetParam();
#ifdef _WIN32
    if (save.midway) GTEST_SKIP() << "Windows lets no one change a file open for reading";
#endif
    TempDir dir;
    const testsupport::BuiltSkin skin = threePictures();
    const std::string path = skin.writeTo(dir.file("night.gcf"));
    const std::string out = dir.file("out.gcf");
    testsupport::writeFile(out, kOld);

    const auto failure = refusal([&] { save.save(path, out, [&] { change.change(path, skin); }); });

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::NotSavable);
    EXPECT_STREQ(failure->what(), "The skin file has changed since it was opened; it cannot be saved.");
    EXPECT_EQ(testsupport::readFile(out), kOld);
    EXPECT_EQ(testsupport::listing(dir.path()), (std::vector<std::string>{"night.gcf", "out.gcf"}));
}

// Unchanged, the same save goes through.
TEST_P(SourceChangedTest, UnchangedGoesThrough) {
    TempDir dir;
    const std::string path = threePictures().writeTo(dir.file("night.gcf"));
    std::get<0>(GetParam()).save(path, dir.file("out.gcf"), [] {});
    skin::SkinDocument reloaded;
    EXPECT_EQ(skin::LoadSkin(reloaded, dir.file("out.gcf")), skin::LoadResult::Loaded);
    EXPECT_EQ(reloaded.entries().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Saves, SourceChangedTest,
                         ::testing::Combine(::testing::ValuesIn(kSaves), ::testing::ValuesIn(kChanges)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

}  // namespace
