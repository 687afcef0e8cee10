// File > Compare with... in the Win32 window: the overview in compare mode
// (title, count line, marks, End comparison), a picture's side-by-side
// window, and the import dialog's thumbnails and side-by-side window.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include "import_dialog.h"
#include "side_by_side_window.h"
#include "skin/diff_picture.h"
#include "support/skin_builder.h"
#include "user_interaction.h"
#include "wide_text.h"
#include "win32_fixture.h"
#include "window/import_review.h"
#include "window/side_by_side.h"
#include "window_fixture.h"

namespace win32test {
namespace {

HWND findChild(HWND parent, const wchar_t* windowClass, const wchar_t* text = nullptr) {
    return FindWindowExW(parent, nullptr, windowClass, text);
}

// The side-by-side window of this thread that owner owns, or nullptr.
HWND sideBySideOf(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) != L"ZormSideBySideWindow" || GetWindow(window, GW_OWNER) != s.owner) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The user clicks (or activates) an item of a list view: its notification to the parent.
void notifyItem(HWND list, UINT code, int item) {
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = list;
    activate.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    activate.hdr.code = code;
    activate.iItem = item;
    SendMessageW(GetParent(list), WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
}

class CompareWindowTest : public MainWindowTest {
protected:
    // The open skin: four 4 x 4 pictures; the other: Img-2 with other pixels and an Img-5 of its own.
    void compare() {
        testsupport::SkinBuilder open;
        for (const int seed : {1, 2, 3, 4})
            open.addPicture({.width = 4, .height = 4, .seed = static_cast<unsigned char>(seed)});
        testsupport::SkinBuilder other;
        for (const int seed : {1, 9, 3, 4, 5})
            other.addPicture({.width = 4, .height = 4, .seed = static_cast<unsigned char>(seed)});
        const std::string openPath = dir.file("night.gcf");
        const std::string otherPath = dir.file("day.gcf");
        testsupport::writeFile(openPath, open.build().bytes);
        testsupport::writeFile(otherPath, other.build().bytes);
        ui.fileAnswers.push_back(openPath);
        menu("Open1");
        ui.fileAnswers.push_back(otherPath);
        EXPECT_TRUE(fileItemEnabled("CompareWith1"));
        menu("CompareWith1");
    }
};

TEST_F(CompareWindowTest, overviewComparesMarksAndEnds) {
    compare();
    HWND overview = form->overview().handle();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(IsWindowVisible(overview));
    EXPECT_EQ(TextOf(overview), "Overview: compared with day.gcf");
    HWND end = form->overview().endComparisonButton();
    EXPECT_TRUE(IsWindowVisible(end));
    EXPECT_EQ(TextOf(end), "End comparison");
    bool countShown = false;
    for (HWND label = findChild(overview, WC_STATICW); label != nullptr;
         label = FindWindowExW(overview, label, WC_STATICW, nullptr))
        countShown = countShown || TextOf(label) == "5 pictures, 2 differ";
    EXPECT_TRUE(countShown);
    HWND grid = form->overview().grid();
    EXPECT_EQ(ListView_GetItemCount(grid), 5);
    wchar_t caption[64] = {};
    ListView_GetItemText(grid, 1, 0, caption, 64);
    EXPECT_EQ(win32::Narrow(caption), "Img-2\n4 x 4\npixels");

    SendMessageW(end, BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(TextOf(overview), "Overview");
    EXPECT_FALSE(IsWindowVisible(end));
    EXPECT_EQ(ListView_GetItemCount(grid), 4);
    EXPECT_TRUE(ui.failures().empty());
}

TEST_F(CompareWindowTest, aThumbnailOpensTheSideBySideWindow) {
    compare();
    HWND overview = form->overview().handle();
    ASSERT_NE(overview, nullptr);
    notifyItem(form->overview().grid(), NM_CLICK, 1);
    pump();
    HWND shown = sideBySideOf(overview);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(TextOf(shown), "Img-2: pixels");
    EXPECT_NE(FindWindowExW(shown, nullptr, WC_STATICW, L"A: night.gcf | B: day.gcf | changed pixels"), nullptr);
    // A | B | changes, 4 pixels wide each, enlarged by whole pixels.
    const uint32_t width = 3 * 4 + 2 * skin::kDiffPanelGap;
    const int zoom = window::SideBySideZoom(width, 4);
    const SIZE size = win32::SideBySideImageSize(shown);
    EXPECT_EQ(size.cx, static_cast<LONG>(width) * zoom);
    EXPECT_EQ(size.cy, 4 * zoom);
    // The main window's selection stays: in compare mode a choice compares.
    EXPECT_EQ(selectedRow(), 0);
    DestroyWindow(shown);
}

// The import dialog draws its thumbnails when it paints them, and a
// double-click on a row opens the row's file beside its stored form.
TEST_F(MainWindowTest, importDialogDrawsThumbnailsAndOpensARowSideBySide) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 40, .height = 24, .bitsPerPixel = 16, .seed = 1})
        .addPicture({.width = 3, .height = 3, .seed = 2});
    const std::string skinPath = dir.file("night.gcf");
    testsupport::writeFile(skinPath, builder.build().bytes);
    ui.fileAnswers.push_back(skinPath);
    menu("Open1");
    const std::string folder = dir.file("edited");
    CreateDirectoryW(win32::Widen(folder).c_str(), nullptr);
    testsupport::writeFile(folder + "\\Img-1.bmp", windowtest::Bmp24(40, 24, 77));
    ui.folderAnswers.push_back(folder);
    int madeBeforePaint = -1, madeAfterPaint = -1;
    std::string sideTitle;
    SIZE sideImage{};
    bool afterInView = false;
    ui.importScript = [&](window::ImportReview& review) {
        // The real dialog, with the user's part played once it is up.
        struct Script {
            int* before;
            int* after;
            std::string* title;
            SIZE* image;
            bool* afterInView;
        } script{&madeBeforePaint, &madeAfterPaint, &sideTitle, &sideImage, &afterInView};
        static Script* playing = nullptr;
        playing = &script;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            HWND dialog = win32::ImportDialogShown();
            if (dialog == nullptr || !IsWindowVisible(dialog)) return;
            KillTimer(nullptr, id);
            HWND list = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
            *playing->before = win32::ImportThumbnailsMade();
            // The thumbnails sit beside the picture's name, in view whatever the warnings' width.
            RECT after{}, client{};
            ListView_GetSubItemRect(list, 0, 5, LVIR_BOUNDS, &after);
            GetClientRect(list, &client);
            *playing->afterInView = after.right <= client.right;
            RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            *playing->after = win32::ImportThumbnailsMade();
            notifyItem(list, NM_DBLCLK, 0);
            if (HWND shown = win32::ImportSideBySideShown()) {
                *playing->title = TextOf(shown);
                *playing->image = win32::SideBySideImageSize(shown);
            }
            EndDialog(dialog, IDCANCEL);
        });
        win32::Win32UserInteraction real(GetModuleHandleW(nullptr));
        const bool applied = real.reviewImport(review);
        KillTimer(nullptr, timer);
        return applied;
    };
    menu("ImportFolder");
    // Drawn as the dialog showed: both pictures of Img-1, Img-2's stored one;
    // painting again draws none of them again.
    EXPECT_EQ(madeBeforePaint, 3);
    EXPECT_TRUE(afterInView);
    EXPECT_EQ(madeAfterPaint, 3);
    EXPECT_EQ(sideTitle, "Img-1: Img-1.bmp");
    const uint32_t width = 3 * 40 + 2 * skin::kDiffPanelGap;
    EXPECT_EQ(sideImage.cx, static_cast<LONG>(width) * window::SideBySideZoom(width, 24));
    EXPECT_TRUE(ui.failures().empty());
}

}  // namespace
}  // namespace win32test
