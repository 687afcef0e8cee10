// Refusals that need Linux's own means: files that are not regular files
// (a named pipe, a socket, a device) refused at once wherever a file is
// read, and a full disk and a read-only file system (a small tmpfs mounted
// for the test) reported with the file and the system's own reason.

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/picture_folder.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::captureFailure;
using testsupport::TempDir;

std::string systemText(int error) { return std::generic_category().message(error); }

// ---- not a regular file ----

struct SpecialFileCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // returns the path
    std::string reason;
};
void PrintTo(const SpecialFileCase& c, std::ostream* out) { *out << c.name; }

class NotARegularFile : public testing::TestWithParam<SpecialFileCase> {};

// A named pipe without a writer would block the first read for ever; each
// is refused when opened, on every way in.
TEST_P(NotARegularFile, IsRefusedAtOnceWhereverAFileIsRead) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    testsupport::SkinBuilder().addPicture({.width = 2, .height = 2}).build().writeTo(dir.file("skin.gcf"));
    skin::SkinDocument loaded;
    ASSERT_EQ(skin::LoadSkin(loaded, dir.file("skin.gcf")), skin::LoadResult::Loaded);

    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"FileStream", [&] { skin::FileStream(path, skin::FileStream::Mode::Read); }},
        {"ReadWholePictureFile", [&] { skin::ReadWholePictureFile(path); }},
        {"ReplacePicture", [&] { skin::ReplacePicture(loaded, 0, path); }},
        {"decodeFile", [&] { skin::Bitmap::decodeFile(path); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        const auto failure = captureFailure(way);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::Open);
        EXPECT_EQ(std::string(failure->what()), "Cannot open file " + path);
        EXPECT_EQ(failure->reason(), GetParam().reason);
    }
    skin::SkinDocument doc;
    EXPECT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::CannotOpen);
    EXPECT_FALSE(loaded.entry(0).replaced);
}

std::string makeFifo(const TempDir& dir) {
    const std::string path = dir.file("pipe.bmp");
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << systemText(errno);
    return path;
}

std::string makeSocket(const TempDir& dir) {
    const std::string path = dir.file("socket.bmp");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << systemText(errno);
    ::close(fd);  // the socket file stays
    return path;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, testing::Values(
    SpecialFileCase{"named_pipe", makeFifo, "it is a named pipe, not a file"},
    SpecialFileCase{"socket", makeSocket, "it is a socket, not a file"},
    // Never read: refused from what it is.
    SpecialFileCase{"device", [](const TempDir&) { return std::string("/dev/zero"); }, "it is a device, not a file"}),
    [](const testing::TestParamInfo<SpecialFileCase>& param) { return std::string(param.param.name); });
// clang-format on

// ---- a full disk, a read-only file system ----

// A tmpfs of 64 KiB mounted on a fresh folder for the test, with the given
// options; unmounted when the test ends. Mounting needs root (or a mount
// namespace of one's own): mounted() says whether it worked.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& options) : folder_(dir_.path() / "disk") {
        fs::create_directory(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", options == "ro" ? MS_RDONLY : 0, "size=64k") == 0;
        if (!mounted_) error_ = errno;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    std::string whyNot() const { return systemText(error_); }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }
    const TempDir& outside() const { return dir_; }

private:
    TempDir dir_;
    fs::path folder_;
    bool mounted_ = false;
    int error_ = 0;
};

// 200 x 200 at 24 bits: a skin of some 120 KiB, more than the disk holds.
testsupport::BuiltSkin largeSkin() {
    return testsupport::SkinBuilder().addPicture({.width = 200, .height = 200, .bitsPerPixel = 24}).build();
}

TEST(FullDisk, NamesTheFileAndSaysNoSpaceIsLeft) {
    SmallDisk disk("rw");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs to fill (" << disk.whyNot() << "): needs root";
    const std::string source = largeSkin().writeTo(disk.outside().file("big.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);

    const std::string target = disk.file("big.gcf");
    const auto saved = captureFailure([&] { skin::WriteSkin(doc, source, target); });
    ASSERT_TRUE(saved) << "120 KiB went onto a disk of 64 KiB";
    EXPECT_EQ(saved->kind(), skin::FailureKind::Write);
    EXPECT_EQ(std::string(saved->what()), "Stream write error");
    EXPECT_EQ(saved->reason(), target + ": " + systemText(ENOSPC));

    const std::string folder = disk.file("pictures");
    const auto extracted = captureFailure([&] {
        skin::FileStream skinFile(source, skin::FileStream::Mode::Read);
        skin::ExtractAllPictures(doc, skinFile, folder);
    });
    ASSERT_TRUE(extracted);
    EXPECT_EQ(extracted->kind(), skin::FailureKind::Write);
    EXPECT_EQ(extracted->reason(), folder + "/Img-1.bmp: " + systemText(ENOSPC));
}

// A folder that cannot be made, or a file that cannot be created, says why
// in the system's words: a read-only file system when the test may mount
// one, else a folder without write permission (which root would ignore).
TEST(ReadOnlyPlace, FolderAndFileRefusalsGiveTheSystemsReason) {
    SmallDisk disk("ro");
    TempDir plain;
    std::string place;
    int expected = EROFS;
    if (disk.mounted()) {
        place = disk.file("");
    } else if (::geteuid() != 0) {
        fs::create_directory(plain.path() / "locked");
        fs::permissions(plain.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        place = (plain.path() / "locked").string() + "/";
        expected = EACCES;
    } else {
        GTEST_SKIP() << "running as root without permission to mount (" << disk.whyNot()
                     << "): no way to make a place refuse new files";
    }
    const std::string source = testsupport::SkinBuilder()
                                   .addPicture({.width = 2, .height = 2})
                                   .build()
                                   .writeTo(disk.outside().file("small.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);

    const std::string folder = place + "pictures";
    skin::PictureFolder pictures(folder, ".bmp");
    const auto made = captureFailure([&] { pictures.write(0, [](skin::ByteStream&) {}); });
    ASSERT_TRUE(made);
    EXPECT_EQ(made->kind(), skin::FailureKind::Create);
    EXPECT_EQ(std::string(made->what()), "Cannot create file " + pictures.fileOf(0));
    EXPECT_EQ(made->reason(), "its folder " + folder + " cannot be made: " + systemText(expected));

    const std::string target = place + "small.gcf";
    const auto saved = captureFailure([&] { skin::WriteSkin(doc, source, target); });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->kind(), skin::FailureKind::Create);
    EXPECT_EQ(std::string(saved->what()), "Cannot create file " + target);
    EXPECT_EQ(saved->reason(), systemText(expected));
}

}  // namespace
