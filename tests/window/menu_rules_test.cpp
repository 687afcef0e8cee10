// The menus' one rule: itemEnabled decides every item's state, a menu that
// opens shows it, and a shortcut applies it before its item runs.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "case_name.h"
#include "window/main_form.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using window::MenuCommand;
using window::form::kMenuCommands;

// The commands enabled in a state; every other one is disabled.
struct StateCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(StateCase)
    std::function<void(WindowFixture&)> reach;
    std::set<MenuCommand> enabled;
};

// Enabled whenever a skin is loaded (the mod packs' items in builds that have them).
const std::set<MenuCommand> kSkinCommands = {
    MenuCommand::SaveAs,       MenuCommand::ExtractAll,  MenuCommand::ImportFolder,
    MenuCommand::ExportAllPng, MenuCommand::CompareWith,
#ifdef ZORM_MOD_PACKS
    MenuCommand::ApplyModPack, MenuCommand::MakeModPack
#endif
};

std::set<MenuCommand> skinCommandsAnd(std::set<MenuCommand> more) {
    more.insert(kSkinCommands.begin(), kSkinCommands.end());
    return more;
}

class ItemEnabled : public WindowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ItemEnabled, DecidesEveryItemAndTheOpenedMenusShowIt) {
    const StateCase& c = GetParam();
    c.reach(*this);
    for (const window::form::CommandItem& item : kMenuCommands)
        EXPECT_EQ(manager.itemEnabled(item.command), c.enabled.count(item.command) == 1) << item.item;
    // Opening each menu shows the rule for its own items.
    for (const window::form::MenuEntry& menu : window::form::kMenu) {
        if (!menu.parent.empty()) continue;
        manager.menuOpened(menu.name);
    }
    for (const window::form::CommandItem& item : kMenuCommands)
        EXPECT_EQ(view.enabled(item.command), manager.itemEnabled(item.command)) << item.item;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(States, ItemEnabled, ::testing::Values(
    StateCase{"start_up", [](WindowFixture&) {}, {MenuCommand::Open}},
    StateCase{"opened", [](WindowFixture& w) { w.open(SkinOfPictures(2)); }, kSkinCommands},
    StateCase{"replaced", [](WindowFixture& w) {
        w.open(SkinOfPictures(2));
        w.upload(1, Bmp24(5, 5, 80));
    }, skinCommandsAnd({MenuCommand::Undo, MenuCommand::RevertPicture})},
    StateCase{"replaced_other_selected", [](WindowFixture& w) {
        w.open(SkinOfPictures(2));
        w.upload(1, Bmp24(5, 5, 80));
        w.select(0);
    }, skinCommandsAnd({MenuCommand::Undo})},
    StateCase{"undone", [](WindowFixture& w) {
        w.open(SkinOfPictures(2));
        w.upload(1, Bmp24(5, 5, 80));
        w.manager.Undo1Click();
    }, skinCommandsAnd({MenuCommand::Redo})},
    StateCase{"failed_open", [](WindowFixture& w) { w.openPath(w.path("missing.gcf")); }, {MenuCommand::Open}}),
    CaseName<StateCase>);
// clang-format on

// Every item with a key: the key activates the item's menu (its items follow
// the rule at once, although as designed all start enabled) and runs the item
// only where the rule enables it. At start-up only Open of the File and Edit
// items is enabled.
TEST(MenuShortcut, EveryKeyAppliesItsMenusRuleFirst) {
    for (const window::form::MenuEntry& entry : window::form::kMenu) {
        if (entry.shortcut.empty()) continue;
        SCOPED_TRACE(std::string(entry.name));
        WindowFixture w;
        w.ui.fileAnswers.push_back(std::nullopt);  // Open's dialog, if it comes, cancelled
        w.manager.runMenuItem(entry.name, window::Activation::Shortcut);
        for (const window::form::CommandItem& item : kMenuCommands) {
            const window::form::MenuEntry* shown = window::form::FindMenuEntry(item.item);
            ASSERT_NE(shown, nullptr);
            // Items of another menu keep the state they had: enabled, as designed.
            const bool expected = shown->parent == entry.parent ? w.manager.itemEnabled(item.command) : true;
            EXPECT_EQ(w.view.enabled(item.command), expected) << item.item;
        }
        const std::optional<MenuCommand> command = window::form::CommandOf(entry.name);
        const bool runs = !command || w.manager.itemEnabled(*command);
        // Open's dialog comes only when Open runs; the others show no file dialog.
        EXPECT_EQ(w.ui.dialogs().size(), entry.name == "Open1" && runs ? 1u : 0u);
        EXPECT_EQ(w.view.runEnded, entry.name == "N3");
        EXPECT_EQ(w.view.aboutShown, entry.name == "N5");
    }
}

TEST(MenuShortcut, AClickRunsTheItemWithoutActivatingItsMenu) {
    WindowFixture w;
    w.manager.runMenuItem("N3", window::Activation::Menu);
    EXPECT_TRUE(w.view.runEnded);
    // The File menu was not activated: Save as keeps its designed state.
    EXPECT_TRUE(w.view.enabled(MenuCommand::SaveAs));
}

}  // namespace
}  // namespace windowtest
