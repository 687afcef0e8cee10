// The form table's maps, which both windows find their controls and items
// by: each names a control or item that exists, of the right kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "window/main_form.h"
#include "window/texts.h"

namespace {

using namespace window::form;

TEST(FormTable, EveryValueLabelIsAnEmptyLabelOfTheForm) {
    std::set<std::string_view> controls;
    for (const LabelControl& shown : kValueLabels) {
        const Control* control = Find(kControls, shown.control);
        ASSERT_NE(control, nullptr) << shown.control;
        EXPECT_EQ(control->kind, Kind::Label) << shown.control;
        EXPECT_EQ(control->caption, "") << shown.control;
        EXPECT_EQ(ControlOf(shown.label), shown.control);
        controls.insert(shown.control);
    }
    EXPECT_EQ(controls.size(), kValueLabels.size());
}

TEST(FormTable, EveryRuledCommandIsAnItemOfAMenu) {
    std::set<std::string_view> items;
    for (const CommandItem& item : kMenuCommands) {
        const MenuEntry* entry = FindMenuEntry(item.item);
        ASSERT_NE(entry, nullptr) << item.item;
        EXPECT_FALSE(entry->parent.empty()) << item.item;
        EXPECT_NE(entry->caption, "-") << item.item;
        EXPECT_EQ(MenuItemOf(item.command), item.item);
        EXPECT_EQ(CommandOf(item.item), item.command);
        items.insert(item.item);
    }
    EXPECT_EQ(items.size(), kMenuCommands.size());
    // Exit, Overview and About are never disabled.
    for (const char* free : {"N3", "Overview1", "N5"}) EXPECT_FALSE(CommandOf(free).has_value()) << free;
}

TEST(FormTable, TheDropPanelIsTheFramesOfThePicture) {
    for (const std::string_view frame : kDropPanelFrames) {
        const Control* control = Find(kControls, frame);
        ASSERT_NE(control, nullptr) << frame;
        EXPECT_EQ(control->kind, Kind::Frame) << frame;
        EXPECT_TRUE(control->parent.empty()) << frame;
    }
    EXPECT_NE(std::find(kDropPanelFrames.begin(), kDropPanelFrames.end(), "GroupBox_Image"), kDropPanelFrames.end());
    // The list's frame is not part of the panel: a picture dropped there is refused.
    EXPECT_EQ(std::find(kDropPanelFrames.begin(), kDropPanelFrames.end(), "GroupBox_BMP"), kDropPanelFrames.end());
}

TEST(FormTable, ImportColumnsAreShownOnceEachWithTheWarningsLast) {
    const size_t columns = std::size(window::text::kImportColumns) + std::size(window::text::kImportThumbnailColumns);
    ASSERT_EQ(kImportColumnOrder.size(), columns);
    std::set<ImportColumn> shown(kImportColumnOrder.begin(), kImportColumnOrder.end());
    EXPECT_EQ(shown.size(), columns);
    EXPECT_EQ(kImportColumnOrder.front(), ImportColumn::Picture);
    EXPECT_EQ(kImportColumnOrder.back(), ImportColumn::Warnings);
    // The columns number as their texts are listed: the plan's, then the thumbnails'.
    EXPECT_EQ(window::text::kImportColumns[static_cast<size_t>(ImportColumn::Warnings)], "Warnings");
    EXPECT_EQ(static_cast<size_t>(ImportColumn::Before), std::size(window::text::kImportColumns));
}

}  // namespace
