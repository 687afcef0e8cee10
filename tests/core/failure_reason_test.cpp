// A failure keeps the exact text the window shows and carries, beside it, why
// it happened where the core knows: the system's own error text, a folder
// named where a file belongs, the skin itself as the target, an empty file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/temporary_file.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using skin::FailureKind;
using testsupport::TempDir;

// The system's text for "no such file": how it reads differs between systems.
std::string noSuchFile() {
#ifdef _WIN32
    return {};  // only checked to be there
#else
    return std::generic_category().message(ENOENT);
#endif
}

struct ReasonCase {
    const char* name;
    // Runs the failing operation in dir, where skin.gcf is a sound skin and
    // empty.gcf an empty file.
    std::function<void(const TempDir& dir)> action;
    FailureKind kind;
    std::string text;  // followed by dir.file(file) when file is given
    std::string file;
    std::string reason;  // empty: some text of the system's
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

class FailureReason : public testing::TestWithParam<ReasonCase> {};

TEST_P(FailureReason, KeepsTheTextAndSaysWhy) {
    TempDir dir;
    testsupport::SkinBuilder().addPicture({.width = 2, .height = 2}).build().writeTo(dir.file("skin.gcf"));
    testsupport::writeFile(dir.file("empty.gcf"), {});
    std::filesystem::create_directory(dir.path() / "folder");

    const auto failure = testsupport::captureFailure([&] { GetParam().action(dir); });
    ASSERT_TRUE(failure);
    const std::string text = GetParam().text + (GetParam().file.empty() ? "" : dir.file(GetParam().file));
    EXPECT_EQ(failure->kind(), GetParam().kind);
    EXPECT_EQ(std::string(failure->what()), text) << "the text the window shows stays as it is";
    if (GetParam().reason.empty()) {
        EXPECT_FALSE(failure->reason().empty());
        EXPECT_NE(failure->reason(), "it is a folder");
    } else {
        EXPECT_EQ(failure->reason(), GetParam().reason);
    }
    EXPECT_EQ(skin::WithReason(*failure), text + ": " + failure->reason());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FailureReason, testing::Values(
    ReasonCase{.name = "open_a_missing_file",
               .action = [](const TempDir& dir) { skin::FileStream(dir.file("none.gcf"), skin::FileStream::Mode::Read); },
               .kind = FailureKind::Open, .text = "Cannot open file ", .file = "none.gcf", .reason = noSuchFile()},
    ReasonCase{.name = "open_a_folder",
               .action = [](const TempDir& dir) { skin::FileStream(dir.file("folder"), skin::FileStream::Mode::Read); },
               .kind = FailureKind::Open, .text = "Cannot open file ", .file = "folder", .reason = "it is a folder"},
    ReasonCase{.name = "create_in_a_missing_folder",
               .action = [](const TempDir& dir) { skin::FileStream(dir.file("no/x.bmp"), skin::FileStream::Mode::Create); },
               .kind = FailureKind::Create, .text = "Cannot create file ", .file = "no/x.bmp", .reason = noSuchFile()},
    ReasonCase{.name = "replace_in_a_missing_folder",
               .action = [](const TempDir& dir) { skin::WriteFileReplacing(dir.file("no/x.gcf"), [](skin::ByteStream&) {}); },
               .kind = FailureKind::Create, .text = "Cannot create file ", .file = "no/x.gcf", .reason = noSuchFile()},
    ReasonCase{.name = "save_over_the_skin_read",
               .action = [](const TempDir& dir) {
                   skin::SkinDocument doc;
                   skin::LoadSkin(doc, dir.file("skin.gcf"));
                   skin::WriteSkin(doc, dir.file("skin.gcf"), dir.file("./skin.gcf"));
               },
               .kind = FailureKind::Create, .text = "Cannot create file ", .file = "./skin.gcf", .reason = "it is the skin being read"},
    ReasonCase{.name = "load_an_empty_file",
               .action = [](const TempDir& dir) {
                   skin::SkinDocument doc;
                   skin::LoadSkin(doc, dir.file("empty.gcf"));
               },
               .kind = FailureKind::Read, .text = "Stream read error", .file = "", .reason = "the file is empty"}),
    [](const testing::TestParamInfo<ReasonCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(WithReason, AFullStopEndingTheTextGivesWayToTheColon) {
    EXPECT_EQ(skin::WithReason(skin::tooManyPictures("picture count 5000 is above 4096")),
              "Skin includes more than 4096 pictures: picture count 5000 is above 4096");
    EXPECT_EQ(skin::WithReason(skin::tooManyPictures()), "Skin includes more than 4096 pictures.");
    EXPECT_EQ(skin::WithReason(skin::readError()), "Stream read error");
}

}  // namespace
