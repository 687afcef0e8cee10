// The main window as created, and the File menu's rule: Open while no skin is
// recorded, the commands on a skin once one is, whatever its load gave.
#include <cctype>
#include <functional>
#include <string_view>

#include "case_name.h"
#include "window/main_form.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using window::MenuCommand;

// The items the rule covers. Open goes opposite to the other five, which is why the loops below
// treat it apart.
constexpr MenuCommand kFileItems[] = {MenuCommand::Open,         MenuCommand::SaveAs,       MenuCommand::ExtractAll,
                                      MenuCommand::ImportFolder, MenuCommand::ExportAllPng, MenuCommand::CompareWith};

// The first logged call has to be the clearing of the list, which shows that creation empties it
// before doing anything else to the view.
TEST(MainWindowTest, CreationEmptiesTheListAndEveryValueLabel) {
    WindowFixture w;  // creates the window (FormCreate)
    EXPECT_EQ(w.view.log.front(), "clear");
    for (const auto& [label, text] : w.view.labels) EXPECT_EQ(text, "") << ::testing::PrintToString(label);
    EXPECT_TRUE(w.view.listNames.empty());
    EXPECT_TRUE(w.ui.shown.empty());
}

// A way to bring the window into some state, and whether a skin counts as recorded afterwards. A
// load that fails part way still records one, whereas a missing file does not.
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
    // Activating the menu is what applies the rule; until then the items keep the states they were
    // designed with.
    manager.File1Click();
    for (MenuCommand item : kFileItems)
        EXPECT_EQ(view.enabled(item), item == MenuCommand::Open ? !recorded : recorded)
            << ::testing::PrintToString(item);
    // Asked of the manager as well as the view, since both answers must follow the same rule.
    for (MenuCommand item : kFileItems)
        EXPECT_EQ(manager.itemEnabled(item), item == MenuCommand::Open ? !recorded : recorded)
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
    // An Open that loaded nothing leaves no skin recorded.
    RuleCase{"missing_file", [](WindowFixture& w) { w.openPath(w.path("missing.gcf")); }, false},
    RuleCase{"too_many_pictures", [](WindowFixture& w) {
        testsupport::SkinBuilder builder;
        w.open(builder.pictureCountField(4097).build());
    }, false},
    RuleCase{"failed_part_way", [](WindowFixture& w) { w.open(SkinFailingAt(1)); }, true}),
    CaseName<RuleCase>);
// clang-format on

// A shortcut activates the File menu before its item is tested: right after
// start-up Ctrl+S finds Save as disabled, although the form enables every item.
using FileMenuShortcut = WindowTest;

TEST_F(FileMenuShortcut, AppliesTheRuleFirst) {
    EXPECT_TRUE(view.enabled(MenuCommand::SaveAs));  // as designed, before any activation
    manager.runMenuItem("SaveGCFas", window::Activation::Shortcut);
    // No dialog came, so the command was held back and not merely greyed out afterwards.
    EXPECT_TRUE(ui.dialogs().empty());
    EXPECT_FALSE(manager.itemEnabled(MenuCommand::SaveAs));
    EXPECT_FALSE(view.enabled(MenuCommand::SaveAs));
    EXPECT_FALSE(view.enabled(MenuCommand::ExtractAll));
    EXPECT_TRUE(view.enabled(MenuCommand::Open));
}

// Every window sends its File and Edit items here, by click or by key.
struct RunCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(RunCase)
    const char* item;
    // By key the rule is applied first and may stop the item; by click the item is run as it is.
    window::Activation how;
    bool skinOpen;
    bool runs;  // the item's dialog or box comes
};

// Runs one item by name in a window with or without a skin, and tells from the dialogs whether it
// ran.
class RunMenuItem : public WindowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunMenuItem, AShortcutRunsTheItemOnlyWhenTheRuleEnablesIt) {
    const RunCase& c = GetParam();
    if (c.skinOpen) open(SkinOfPictures(2));
    // Opening the skin may have shown something already; only what the item itself brings should
    // be counted.
    forgetShown();
    // Cancelling keeps the window's state as it was, so the rule checked below still depends on
    // skinOpen alone. The answer is queued just for items expected to ask.
    if (c.runs) ui.fileAnswers.push_back(std::nullopt);  // the item's dialog, cancelled
    manager.runMenuItem(c.item, c.how);
    EXPECT_EQ(ui.dialogs().size(), c.runs ? 1u : 0u);
    // A click is not checked here, because running an item that way is not expected to apply the
    // rule.
    if (c.how == window::Activation::Shortcut) {
        // The key activated the File menu: its items follow the rule now.
        EXPECT_EQ(view.enabled(MenuCommand::Open), !c.skinOpen);
        EXPECT_EQ(view.enabled(MenuCommand::SaveAs), c.skinOpen);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Items, RunMenuItem, ::testing::Values(
    RunCase{"ctrl_s_at_start_up", "SaveGCFas", window::Activation::Shortcut, false, false},
    RunCase{"ctrl_o_at_start_up", "Open1", window::Activation::Shortcut, false, true},
    RunCase{"ctrl_o_with_a_skin", "Open1", window::Activation::Shortcut, true, false},
    RunCase{"ctrl_s_with_a_skin", "SaveGCFas", window::Activation::Shortcut, true, true},
    RunCase{"save_as_clicked", "SaveGCFas", window::Activation::Menu, true, true}),
    CaseName<RunCase>);
// clang-format on

TEST_F(FileMenuShortcut, ExitsKeyActivatesTheFileMenuAndEnds) {
    // Exit is not among the ruled items, so its key ends the run even at start-up, when Save as is
    // disabled. With nothing replaced, no question stands in the way.
    manager.runMenuItem("N3", window::Activation::Shortcut);
    EXPECT_FALSE(view.enabled(MenuCommand::SaveAs));
    EXPECT_TRUE(view.runEnded);
}

// Three keys in turn: the first finds nothing to undo, the second takes the upload back and the
// count falls from 1 to 0, the third makes it again and the count is 1.
TEST_F(FileMenuShortcut, EditKeysApplyTheEditRuleFirst) {
    open(SkinOfPictures(2));
    select(1);
    manager.runMenuItem("Undo1", window::Activation::Shortcut);  // nothing to undo
    EXPECT_FALSE(view.enabled(MenuCommand::Undo));
    upload(1, Bmp24(5, 5));
    manager.runMenuItem("Undo1", window::Activation::Shortcut);
    EXPECT_EQ(manager.unsavedReplacements(), 0);
    manager.runMenuItem("Redo1", window::Activation::Shortcut);
    EXPECT_EQ(manager.unsavedReplacements(), 1);
}

// The menu as both windows build it from the table.
std::vector<std::string_view> itemsOf(std::string_view menu) {
    // Keeps the table's order, which is the order the test below compares. An entry belongs to a
    // menu when its parent is that menu's name.
    std::vector<std::string_view> items;
    for (const window::form::MenuEntry& entry : window::form::kMenu)
        if (entry.parent == menu) items.push_back(entry.caption);
    return items;
}

// The whole File menu in order, so a new item has to be added here too. The two mod pack items are
// expected only in builds that define ZORM_MOD_PACKS.
TEST(MenuTable, ExitIsLastAndTheAdditionsSitAboveItsSeparator) {
    const std::vector<std::string_view> expected = {"Open",
                                                    "Save as...",
                                                    "Extract All Images",
                                                    "-",
                                                    "Import Folder...",
                                                    "Export All as PNG...",
                                                    "Compare with...",
#ifdef ZORM_MOD_PACKS
                                                    "Apply Mod Pack...",
                                                    "Make Mod Pack...",
#endif
                                                    "-",
                                                    "Exit"};
    EXPECT_EQ(itemsOf("File1"), expected);
}

TEST(MenuTable, EveryMenuAndItemHasItsOwnAccessKeyInItsCaption) {
    // The empty name stands for the menu bar itself, whose entries have no parent, so the menus'
    // own captions are checked against each other too.
    std::vector<std::string_view> menus = {""};
    for (const window::form::MenuEntry& entry : window::form::kMenu)
        if (entry.parent.empty()) menus.push_back(entry.name);
    for (const std::string_view menu : menus) {
        // Started afresh for every menu: two menus may use the same letter, two items of one menu
        // may not.
        std::string keys;
        for (const window::form::MenuEntry& entry : window::form::kMenu) {
            // Separators have no text to mark, so they need no key.
            if (entry.parent != menu || entry.caption == "-") continue;
            const std::string marked = window::form::CaptionWithAccessKey(entry);
            const size_t mark = marked.find('&');
            // Must stop the test here, because the lines below cut the caption at this position.
            ASSERT_NE(mark, std::string::npos) << entry.name;
            // The shown text is the caption: only the mark is added.
            EXPECT_EQ(marked.substr(0, mark) + marked.substr(mark + 1), entry.caption) << entry.name;
            // Upper case makes 'x' and 'X' count as one key. The cast to unsigned char is needed
            // because toupper is undefined for negative values.
            const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(marked[mark + 1])));
            EXPECT_EQ(keys.find(key), std::string::npos) << entry.name << " shares " << key;
            keys += key;
        }
    }
}

TEST(MenuTable, CaptionWithAccessKeyMarksTheFirstLetterInAnyCaseAndDoublesAmpersands) {
    using window::form::MenuEntry;
    // The key is given in lower case and matches the second letter of "Exit".
    EXPECT_EQ(window::form::CaptionWithAccessKey(MenuEntry{"N3", "File1", "Exit", "", -1, 'x'}), "E&xit");
    // Two letters are passed over before the first 'p', so the mark falls inside the word and the
    // letter keeps its own case.
    EXPECT_EQ(window::form::CaptionWithAccessKey(MenuEntry{"A", "File1", "Export All", "", -1, 'P'}), "Ex&port All");
    // A single ampersand in a menu caption marks the letter after it, so one meant as text has to
    // be doubled. The mark for 'P' is still placed as a single one.
    EXPECT_EQ(window::form::CaptionWithAccessKey(MenuEntry{"B", "File1", "Cut & Paste", "", -1, 'P'}), "Cut && &Paste");
    // An entry without an access key comes back unmarked.
    EXPECT_EQ(window::form::CaptionWithAccessKey(MenuEntry{"C", "File1", "Undo", "", -1}), "Undo");
}

}  // namespace
}  // namespace windowtest
