// The window program's command line, and the skin named on it: made absolute
// as the Open dialog would answer, then opened through the Open command's path.
#include <gtest/gtest.h>

#include <filesystem>

#include "case_name.h"
#include "skin/utf8_path.h"
#include "window/startup.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

struct ArgumentsCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(ArgumentsCase)
    std::vector<std::string> args;  // without the program's name
    bool version;
    bool help;
    const char* skin;   // nullptr: none
    const char* error;  // "" when valid
};

class ParseStartupArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ParseStartupArgumentsTest, Parses) {
    const ArgumentsCase& c = GetParam();
    const window::StartupArguments parsed = window::ParseStartupArguments(c.args);
    EXPECT_EQ(parsed.version, c.version);
    EXPECT_EQ(parsed.help, c.help);
    if (c.skin) EXPECT_EQ(parsed.skin, std::optional<std::string>(c.skin));
    else EXPECT_EQ(parsed.skin, std::nullopt);
    EXPECT_EQ(parsed.error, c.error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLines, ParseStartupArgumentsTest, ::testing::Values(
    ArgumentsCase{"nothing", {}, false, false, nullptr, ""},
    ArgumentsCase{"a_skin", {"night.gcf"}, false, false, "night.gcf", ""},
    ArgumentsCase{"version", {"--version"}, true, false, nullptr, ""},
    ArgumentsCase{"help", {"--help"}, false, true, nullptr, ""},
    ArgumentsCase{"short_help_after_a_skin", {"night.gcf", "-h"}, false, true, "night.gcf", ""},
    ArgumentsCase{"unknown_option", {"--colour"}, false, false, nullptr, "unknown option --colour"},
    ArgumentsCase{"empty_name", {""}, false, false, nullptr, "empty skin name"},
    ArgumentsCase{"two_skins", {"a.gcf", "b.gcf"}, false, false, "a.gcf", "more than one skin: b.gcf"},
    // The first error is the one reported.
    ArgumentsCase{"two_errors", {"-x", "a.gcf", "b.gcf"}, false, false, "a.gcf", "unknown option -x"},
    // --version is found whatever else the line holds.
    ArgumentsCase{"version_after_errors", {"a.gcf", "b.gcf", "--bad", "--version"}, true, false, "a.gcf",
                  "more than one skin: b.gcf"},
    ArgumentsCase{"double_dash_ends_the_options", {"--", "--version"}, false, false, "--version", ""},
    ArgumentsCase{"dash_name_after_double_dash", {"--", "-h"}, false, false, "-h", ""},
    ArgumentsCase{"double_dash_after_a_skin", {"a.gcf", "--", "-b.gcf"}, false, false, "a.gcf",
                  "more than one skin: -b.gcf"},
    ArgumentsCase{"second_double_dash_is_a_name", {"--", "--"}, false, false, "--", ""},
    ArgumentsCase{"lone_dash_is_a_name", {"-"}, false, false, "-", ""},
    ArgumentsCase{"empty_name_after_double_dash", {"--", ""}, false, false, nullptr, "empty skin name"},
    ArgumentsCase{"name_beyond_ascii", {"\u043d\u043e\u0447\u044c.gcf"}, false, false, "\u043d\u043e\u0447\u044c.gcf",
                  ""}),
    CaseName<ArgumentsCase>);
// clang-format on

// Runs in a folder and goes back to the folder it was in.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

TEST(StartupSkinPathTest, MakesARelativeNameAbsoluteAgainstTheCurrentFolder) {
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    const InFolder in(dir.path());
    EXPECT_EQ(window::StartupSkinPath("night.gcf"), dir.file("night.gcf"));
    EXPECT_EQ(window::StartupSkinPath("\u043d\u043e\u0447\u044c \u00e4.gcf"),
              dir.file("\u043d\u043e\u0447\u044c \u00e4.gcf"));
    // Spelled the short way, as a dialog would answer it.
    EXPECT_EQ(window::StartupSkinPath("sub/../night.gcf"), dir.file("night.gcf"));
    EXPECT_EQ(window::StartupSkinPath("./sub/night.gcf"), skin::Utf8FromPath(dir.path() / "sub" / "night.gcf"));
}

TEST(StartupSkinPathTest, KeepsAnAbsoluteName) {
    testsupport::TempDir dir;
    EXPECT_EQ(window::StartupSkinPath(dir.file("night.gcf")), dir.file("night.gcf"));
}

using StartupSkin = WindowTest;

// The skin named at start-up opens as the same skin chosen in the Open
// dialog would, without the dialog.
TEST_F(StartupSkin, OpensAsThroughTheOpenDialog) {
    const std::string skinPath = write("night.gcf", SkinOfPictures(3).bytes);
    std::string absolute;
    {
        const InFolder in(dir.path());
        absolute = window::StartupSkinPath("night.gcf");
    }
    manager.openSkin(absolute);

    WindowFixture byDialog;
    byDialog.openPath(skinPath);

    EXPECT_TRUE(ui.dialogs().empty());
    EXPECT_EQ(ui.shown, byDialog.ui.boxes());
    EXPECT_EQ(manager.document().path(), skinPath);
    EXPECT_EQ(view.skinLabels(), byDialog.view.skinLabels());
    EXPECT_EQ(view.pictureLabels(), byDialog.view.pictureLabels());
    EXPECT_EQ(view.listNames, byDialog.view.listNames);
    EXPECT_EQ(view.selectedRow, 0);
    EXPECT_EQ(manager.selectedPicture(), 0);
    EXPECT_FALSE(manager.itemEnabled(window::MenuCommand::Open));
}

}  // namespace
}  // namespace windowtest
