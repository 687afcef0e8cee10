// The main window as created, and the File menu's rule: Open while no skin is
// recorded, the commands on a skin once one is, whatever its load gave.
#include <functional>

#include "case_name.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using window::MenuCommand;

constexpr MenuCommand kFileItems[] = {MenuCommand::Open,         MenuCommand::SaveAs,       MenuCommand::ExtractAll,
                                      MenuCommand::ImportFolder, MenuCommand::ExportAllPng, MenuCommand::CompareWith};

TEST(MainWindowTest, CreationEmptiesTheListAndEveryValueLabel) {
    WindowFixture w;  // creates the window (FormCreate)
    EXPECT_EQ(w.view.log.front(), "clear");
    for (const auto& [label, text] : w.view.labels) EXPECT_EQ(text, "") << ::testing::PrintToString(label);
    EXPECT_TRUE(w.view.listNames.empty());
    EXPECT_TRUE(w.ui.shown.empty());
}

struct RuleCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(RuleCase)
    std::function<void(WindowFixture&)> before;
    bool recorded;
};

class FileMenuRule : public WindowTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FileMenuRule, EnablesOpenOrTheCommandsOnTheSkin) {
    GetParam().before(*this);
    const bool recorded = GetParam().recorded;
    manager.File1Click();
    for (MenuCommand item : kFileItems)
        EXPECT_EQ(view.enabled(item), item == MenuCommand::Open ? !recorded : recorded)
            << ::testing::PrintToString(item);
    for (MenuCommand item : kFileItems)
        EXPECT_EQ(manager.fileItemEnabled(item), item == MenuCommand::Open ? !recorded : recorded)
            << ::testing::PrintToString(item);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(States, FileMenuRule, ::testing::Values(
    RuleCase{"start_up", [](WindowFixture&) {}, false},
    RuleCase{"open_cancelled", [](WindowFixture& w) {
        w.ui.fileAnswers.push_back(std::nullopt);
        w.manager.Open1Click();
    }, false},
    RuleCase{"opened", [](WindowFixture& w) { w.open(SkinOfPictures(2)); }, true},
    RuleCase{"missing_file", [](WindowFixture& w) { w.openPath(w.path("missing.gcf")); }, true},
    RuleCase{"too_many_pictures", [](WindowFixture& w) {
        testsupport::SkinBuilder builder;
        w.open(builder.pictureCountField(4097).build());
    }, true},
    RuleCase{"failed_part_way", [](WindowFixture& w) { w.open(SkinFailingAt(1)); }, true}),
    CaseName<RuleCase>);
// clang-format on

// A shortcut activates the File menu before its item is tested: right after
// start-up Ctrl+S finds Save as disabled, although the form enables every item.
using FileMenuShortcut = WindowTest;

TEST_F(FileMenuShortcut, AppliesTheRuleFirst) {
    EXPECT_TRUE(view.enabled(MenuCommand::SaveAs));  // as designed, before any activation
    EXPECT_FALSE(manager.fileItemEnabled(MenuCommand::SaveAs));
    EXPECT_FALSE(view.enabled(MenuCommand::SaveAs));
    EXPECT_FALSE(view.enabled(MenuCommand::ExtractAll));
    EXPECT_TRUE(view.enabled(MenuCommand::Open));
}

}  // namespace
}  // namespace windowtest
