// What Windows adds to files: sharing modes that lock a file against other
// openers, and one file known by many spellings. The skin opened for reading
// may be read by others but not changed; a target another program holds
// open makes a write fail cleanly, leaving every file as it was.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/utf8_path.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A handle as another program would hold it; closed on scope exit.
class Holder {
public:
    Holder(const std::string& path, DWORD access, DWORD sharing)
        : handle_(CreateFileW(skin::PathFromUtf8(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)),
          error_(GetLastError()) {}
    ~Holder() {
        if (opened()) CloseHandle(handle_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD error() const { return error_; }

private:
    HANDLE handle_;
    DWORD error_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string sampleSkin(const testsupport::TempDir& dir) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1})
        .addPicture({.width = 4, .height = 4, .bitsPerPixel = 8, .seed = 2});
    return builder.build().writeTo(dir.file("skin.gcf"));
}

TEST(WindowsSharingTest, TheOpenedSkinCanBeReadButNotChangedByOthers) {
    testsupport::TempDir dir;
    const std::string path = sampleSkin(dir);
    skin::FileStream stream(path, skin::FileStream::Mode::Read);

    const Holder reader(path, GENERIC_READ, kShareAll);
    EXPECT_TRUE(reader.opened()) << reader.error();
    const Holder writer(path, GENERIC_WRITE, kShareAll);
    EXPECT_FALSE(writer.opened());
    EXPECT_EQ(writer.error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

// Windows allows a name with a lone UTF-16 surrogate, which no UTF-8 holds;
// and bytes that are not UTF-8 name no Windows file. Neither may throw
// anything but the program's own failures.
TEST(WindowsNamesTest, NamesUtf8CannotHoldBecomeReplacementCharacters) {
    EXPECT_EQ(skin::Utf8FromPath(std::filesystem::path(std::wstring(L"a\xD800"
                                                                    L"b"))),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(skin::PathFromUtf8("a\xFF"
                                 "b")
                  .wstring(),
              L"a\xFFFD"
              L"b");

    testsupport::TempDir dir;
    const std::string notUtf8 = dir.file("night\xFF.gcf");
    const auto failure = testsupport::captureFailure([&] { skin::FileStream(notUtf8, skin::FileStream::Mode::Read); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->what(), "Cannot open file " + notUtf8);
}

struct HeldTargetCase {
    const char* name;
    const char* held;  // the file another program holds, within dir
    // Writes through the core; the failure it raises is checked.
    std::function<void(skin::SkinDocument&, const std::string& source, const testsupport::TempDir&)> write;
};

class HeldTargetTest : public ::testing::TestWithParam<HeldTargetCase> {};

TEST_P(HeldTargetTest, FailsCleanlyLeavingEveryFileAsItWas) {
    testsupport::TempDir dir;
    const std::string source = sampleSkin(dir);
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    const Bytes sourceBefore = testsupport::readFile(source);
    std::filesystem::create_directories(skin::PathFromUtf8(dir.file("out")));
    // Written with the system's separator, as the core joins a folder and a name.
    const std::string held = skin::Utf8FromPath((dir.path() / GetParam().held).make_preferred());
    const Bytes old = {'o', 'l', 'd'};
    testsupport::writeFile(held, old);
    const auto before = testsupport::listing(dir.path());
    const auto outBefore = testsupport::listing(dir.path() / "out");

    std::optional<skin::SkinError> failure;
    {
        // As an editor or a viewer holds a file: others may read and write it, not delete or replace it.
        const Holder holder(held, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(holder.opened());
        failure = testsupport::captureFailure([&] { GetParam().write(doc, source, dir); });
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Create);
    EXPECT_EQ(failure->what(), "Cannot create file " + held);
    EXPECT_EQ(testsupport::readFile(held), old);
    EXPECT_EQ(testsupport::readFile(source), sourceBefore);
    EXPECT_EQ(testsupport::listing(dir.path()), before);
    EXPECT_EQ(testsupport::listing(dir.path() / "out"), outBefore);
}

INSTANTIATE_TEST_SUITE_P(Writes, HeldTargetTest,
                         ::testing::Values(HeldTargetCase{.name = "Save",
                                                          .held = "new.gcf",
                                                          .write =
                                                              [](skin::SkinDocument& doc, const std::string& source,
                                                                 const testsupport::TempDir& dir) {
                                                                  skin::WriteSkin(doc, source, dir.file("new.gcf"));
                                                              }},
                                           HeldTargetCase{.name = "Extract",
                                                          .held = "out/Img-1.bmp",
                                                          .write =
                                                              [](skin::SkinDocument& doc, const std::string& source,
                                                                 const testsupport::TempDir& dir) {
                                                                  skin::FileStream file(source,
                                                                                        skin::FileStream::Mode::Read);
                                                                  skin::ExtractAllPictures(doc, file, dir.file("out"));
                                                              }}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
