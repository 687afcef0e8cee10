// View > Overview in Win32: one thumbnail per listed picture with its caption
// and tooltip, the filter box and the count line, a click or Enter selecting
// the picture in the window logic, the mark following the selection, replaced
// pictures marked and drawn again, thumbnails drawn on demand in a bounded
// cache and at the window's DPI.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "overview_window.h"
#include "support/scripted_dialogs.h"
#include "support/skin_builder.h"
#include "support/test_support.h"
#include "wide_text.h"
#include "win32_fixture.h"
#include "window/skin_manager.h"
#include "window_fixture.h"

namespace {

using windowtest::Bmp24;
using windowtest::SkinOfSizes;

// The main window's part in the overview: it forwards the logic's overview
// calls to the Win32 overview window, as the main window does.
class OverviewHost final : public window::WindowView {
public:
    void setLabel(window::ValueLabel, const std::string&) override {}
    void clearList() override {}
    void appendListItems(const std::vector<std::string>&) override {}
    void selectListRow(int) override {}
    void showPicture(const skin::Bitmap&) override {}
    void setProgressRange(int, int, int) override {}
    void setProgressPosition(int, bool) override {}
    void enableMenuItem(window::MenuCommand, bool) override {}
    void setMainWindowEnabled(bool) override {}
    void showAbout() override {}
    void hideAbout() override {}
    void endRun() override {}
    void showOverview() override { overview->show(); }
    void overviewChanged() override { overview->refresh(); }
    void overviewPictureChanged(int index) override { overview->pictureChanged(index); }
    void overviewMarkChanged() override { overview->markChanged(); }

    win32::OverviewWindow* overview = nullptr;
};

// A thumbnail's caption as the list view shows it.
std::string captionOf(HWND grid, int row) {
    wchar_t text[256] = {};
    ListView_GetItemText(grid, row, 0, text, 256);
    return win32::Narrow(text);
}

// A click on a thumbnail, as the mouse makes it.
void clickItem(HWND grid, int row) {
    ListView_EnsureVisible(grid, row, FALSE);
    RECT icon{};
    ListView_GetItemRect(grid, row, &icon, LVIR_ICON);
    const LPARAM at = MAKELPARAM((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid, WM_LBUTTONUP, 0, at);
}

// The pixels of a thumbnail as the list view draws it, 0xRRGGBB.
struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; }
};

constexpr uint32_t kGrey = 0x9AA3AD;
constexpr uint32_t kOrange = 0xE06C00;
constexpr uint32_t kWhite = 0xFFFFFF;

class OverviewWindowTest : public ::testing::Test {
protected:
    OverviewWindowTest() : manager(host, ui) {
        owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        overview = std::make_unique<win32::OverviewWindow>(GetModuleHandleW(nullptr), owner, manager);
        host.overview = overview.get();
        manager.FormCreate();
    }
    ~OverviewWindowTest() override {
        overview.reset();
        DestroyWindow(owner);
    }

    void open(const testsupport::BuiltSkin& skin) {
        const std::string path = dir.file("night.gcf");
        testsupport::writeFile(path, skin.bytes);
        ui.fileAnswers.push_back(path);
        manager.Open1Click();
    }
    // View > Overview, and the window's first paint.
    HWND show() {
        manager.Overview1Click();
        pump();
        return overview->handle();
    }
    // Dispatches what was posted; asDialog: as the program's message loop
    // does, which gives the overview its dialog keys.
    void pump(bool asDialog = false) const {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (asDialog && overview->handle() != nullptr && IsDialogMessageW(overview->handle(), &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    void type(const std::string& text) {
        SendMessageW(overview->filterBox(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::Widen(text).c_str()));
    }
    // Replaces picture index by a BMP file, through Upload, as the user does.
    void replace(int index, const std::vector<unsigned char>& bmp) {
        manager.ListBox1Click(index);
        const std::string path = dir.file("new.bmp");
        testsupport::writeFile(path, bmp);
        ui.fileAnswers.push_back(path);
        manager.Button2Click();
    }

    HWND grid() const { return overview->grid(); }
    int rows() const { return ListView_GetItemCount(grid()); }
    std::string caption(int row) const { return captionOf(grid(), row); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (int row = 0; row < rows(); ++row) found.push_back(caption(row).substr(0, caption(row).find('\n')));
        return found;
    }
    // The tooltip the list view would show, asked as it asks.
    std::string tooltip(int row) const {
        wchar_t text[256] = {};
        NMLVGETINFOTIPW tip{};
        tip.hdr.hwndFrom = grid();
        tip.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(grid()));
        tip.hdr.code = LVN_GETINFOTIPW;
        tip.pszText = text;
        tip.cchTextMax = 256;
        tip.iItem = row;
        SendMessageW(overview->handle(), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
        return win32::Narrow(text);
    }
    std::string countLine() const {
        // The static text beside the filter box that is not its label.
        for (HWND child = GetWindow(overview->handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            wchar_t text[128] = {};
            GetWindowTextW(child, text, 128);
            if (lstrcmpiW(name, WC_STATICW) == 0 && std::wstring(text) != L"Filter:") return win32::Narrow(text);
        }
        return "(none)";
    }
    int marked() const { return ListView_GetNextItem(grid(), -1, LVNI_SELECTED); }
    int focused() const { return ListView_GetNextItem(grid(), -1, LVNI_FOCUSED); }

    void click(int row) {
        clickItem(grid(), row);
        pump();
    }

    // The image the list view draws for row (made now if it was not yet).
    int imageOf(int row) const {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ListView_GetItem(grid(), &item);
        return item.iImage;
    }
    HIMAGELIST images() const { return ListView_GetImageList(grid(), LVSIL_NORMAL); }
    int imagesMade() const { return ImageList_GetImageCount(images()); }
    Thumbnail thumbnail(int row) const {
        Thumbnail shown;
        IMAGEINFO info{};
        const int image = imageOf(row);
        if (image < 0 || !ImageList_GetImageInfo(images(), image, &info)) return shown;
        BITMAP bitmap{};
        GetObjectW(info.hbmImage, sizeof(bitmap), &bitmap);
        std::vector<uint32_t> all(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight);
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        format.bmiHeader.biWidth = bitmap.bmWidth;
        format.bmiHeader.biHeight = -bitmap.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        HDC dc = GetDC(nullptr);
        GetDIBits(dc, info.hbmImage, 0, static_cast<UINT>(bitmap.bmHeight), all.data(), &format, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        shown.width = info.rcImage.right - info.rcImage.left;
        shown.height = info.rcImage.bottom - info.rcImage.top;
        for (int y = info.rcImage.top; y < info.rcImage.bottom; ++y)
            for (int x = info.rcImage.left; x < info.rcImage.right; ++x)
                shown.pixels.push_back(all[static_cast<size_t>(y) * bitmap.bmWidth + x]);
        return shown;
    }
    // The picture's pixel, 0xRRGGBB.
    uint32_t pictureAt(int index, int x, int y) const {
        const skin::Bitmap& picture = manager.document().entries()[static_cast<size_t>(index)].picture;
        return picture.toRgb32()[static_cast<size_t>(y) * picture.width() + x] & 0xFFFFFFu;
    }

    testsupport::TempDir dir;
    OverviewHost host;
    testsupport::ScriptedDialogs ui;
    window::SkinManager manager;
    HWND owner = nullptr;
    std::unique_ptr<win32::OverviewWindow> overview;
};

TEST_F(OverviewWindowTest, showsEveryPictureWithItsCaptionOwnedByTheMainWindow) {
    open(SkinOfSizes({{2, 3}, {3, 4}, {4, 5}}));
    EXPECT_EQ(overview->handle(), nullptr);
    HWND window = show();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_EQ(std::wstring(title), L"Overview");
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_THICKFRAME);
    RECT client{};
    GetClientRect(window, &client);
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    EXPECT_EQ(client.right, MulDiv(760, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(520, dpi, 96));

    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(caption(0), "Img-1\n2 x 3");
    EXPECT_EQ(caption(2), "Img-3\n4 x 5");
    EXPECT_EQ(tooltip(1), "Img-2, 3 x 4");
    EXPECT_EQ(countLine(), "3 pictures");
    wchar_t hint[64] = {};
    SendMessageW(overview->filterBox(), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(hint), 64);
    EXPECT_EQ(std::wstring(hint), L"Img-12, 800 x 480, 48x48");
    // The user can type a filter at once.
    EXPECT_EQ(GetFocus(), overview->filterBox());
    // Open selected the first picture: its thumbnail is marked.
    EXPECT_EQ(marked(), 0);

    // View > Overview again raises the same window.
    EXPECT_EQ(show(), window);
    EXPECT_TRUE(ui.failures().empty());
}

TEST_F(OverviewWindowTest, followsASkinOpenedWhileItIsShown) {
    show();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(countLine(), "0 pictures");
    open(SkinOfSizes({{5, 5}, {6, 6}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Img-1", "Img-2"}));
    EXPECT_EQ(countLine(), "2 pictures");
    EXPECT_EQ(marked(), 0);
}

TEST_F(OverviewWindowTest, aClickOrEnterOnAThumbnailSelectsThePicture) {
    open(SkinOfSizes({{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}));
    show();
    click(3);
    EXPECT_EQ(manager.selectedPicture(), 3);
    EXPECT_EQ(marked(), 3);

    // Through the filter: the one thumbnail kept is Img-6.
    type("Img-6");
    ASSERT_EQ(names(), std::vector<std::string>{"Img-6"});
    click(0);
    EXPECT_EQ(manager.selectedPicture(), 5);

    // Enter on the focused thumbnail: straight to the grid (LVN_ITEMACTIVATE),
    // and through a message loop that treats the window as a dialog, as the
    // program's does (IDOK).
    type("");
    for (const bool asDialog : {false, true}) {
        const int row = asDialog ? 1 : 2;
        SetFocus(grid());
        ListView_SetItemState(grid(), row, LVIS_FOCUSED, LVIS_FOCUSED);
        if (asDialog) PostMessageW(grid(), WM_KEYDOWN, VK_RETURN, 0);
        else SendMessageW(grid(), WM_KEYDOWN, VK_RETURN, 0);
        pump(asDialog);
        EXPECT_EQ(manager.selectedPicture(), row) << (asDialog ? "as a dialog" : "straight");
    }

    // A selection in the main list marks its thumbnail, and only that one.
    manager.ListBox1Click(4);
    EXPECT_EQ(marked(), 4);
    EXPECT_EQ(focused(), 4);
    EXPECT_EQ(ListView_GetSelectedCount(grid()), 1u);
    // The filter leaves the selected picture out: nothing is marked, not even a neighbour.
    type("Img-2");
    EXPECT_EQ(marked(), -1);
    EXPECT_EQ(manager.selectedPicture(), 4);
    EXPECT_TRUE(ui.failures().empty());
}

struct FilterCase {
    const char* typed;
    std::vector<std::string> kept;
};

class OverviewFilterTest : public OverviewWindowTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(OverviewFilterTest, keepsWhatTheFilterKeepsAndCountsThem) {
    // Img-1 800 x 480, Img-2 and Img-12 48 x 48, Img-13 148 x 480, the rest 3 x 3.
    std::vector<std::pair<int, int>> sizes(13, {3, 3});
    sizes[0] = {800, 480};
    sizes[1] = sizes[11] = {48, 48};
    sizes[12] = {148, 480};
    open(SkinOfSizes(sizes));
    show();
    type(GetParam().typed);
    EXPECT_EQ(names(), GetParam().kept);
    const size_t kept = GetParam().kept.size();
    EXPECT_EQ(countLine(), kept == 13 ? "13 pictures" : std::to_string(kept) + " of 13 pictures");
}

INSTANTIATE_TEST_SUITE_P(
    Typed, OverviewFilterTest,
    ::testing::Values(FilterCase{.typed = "",
                                 .kept = {"Img-1", "Img-2", "Img-3", "Img-4", "Img-5", "Img-6", "Img-7", "Img-8",
                                          "Img-9", "Img-10", "Img-11", "Img-12", "Img-13"}},
                      FilterCase{.typed = "48x48", .kept = {"Img-2", "Img-12"}},
                      FilterCase{.typed = "800 x 480", .kept = {"Img-1"}},
                      FilterCase{.typed = "  img-1 ", .kept = {"Img-1"}}, FilterCase{.typed = "48x4", .kept = {}},
                      FilterCase{.typed = "480", .kept = {"Img-1", "Img-13"}},
                      FilterCase{.typed = "g-1", .kept = {"Img-1", "Img-10", "Img-11", "Img-12", "Img-13"}},
                      FilterCase{.typed = "night", .kept = {}}));

TEST_F(OverviewWindowTest, replacedPictureIsMarkedAndDrawnAgain) {
    open(SkinOfSizes({{2, 3}, {3, 4}, {4, 5}}));
    show();
    const Thumbnail before = thumbnail(1);
    const Thumbnail untouched = thumbnail(2);
    ASSERT_EQ(before.width, untouched.width);
    EXPECT_EQ(before.at(0, 0), kGrey);

    replace(1, Bmp24(40, 20, 77));
    ASSERT_TRUE(ui.failures().empty());
    EXPECT_EQ(caption(1), "Img-2 *\n40 x 20");
    EXPECT_EQ(tooltip(1), "Img-2, 40 x 20, replaced");
    EXPECT_EQ(caption(2), "Img-3\n4 x 5");

    const Thumbnail after = thumbnail(1);
    ASSERT_EQ(after.width, before.width);
    // The mark: an orange frame three pixels wide (at 96 dpi), white inside it.
    const int border = MulDiv(3, static_cast<int>(GetDpiForWindow(grid())), 96);
    for (int inset = 0; inset < border; ++inset) EXPECT_EQ(after.at(inset, inset), kOrange) << inset;
    EXPECT_EQ(after.at(border, border), kWhite);
    // The new picture is inside, at its own size, centred.
    EXPECT_EQ(after.at(after.width / 2, after.height / 2), pictureAt(1, 20, 10));
    // The others are as they were.
    EXPECT_EQ(thumbnail(2).pixels, untouched.pixels);
    EXPECT_EQ(thumbnail(0).at(0, 0), kGrey);
}

TEST_F(OverviewWindowTest, replacementThatNoLongerMatchesLeavesTheFilteredGrid) {
    open(SkinOfSizes({{48, 48}, {48, 48}, {10, 10}}));
    show();
    type("48x48");
    click(1);
    ASSERT_EQ(manager.selectedPicture(), 1);
    replace(1, Bmp24(30, 20));
    EXPECT_EQ(names(), std::vector<std::string>{"Img-1"});
    EXPECT_EQ(countLine(), "1 of 3 pictures");
    // Img-1 is not marked in its place: the main window still shows Img-2.
    EXPECT_EQ(marked(), -1);
    type("30 x 20");
    EXPECT_EQ(names(), std::vector<std::string>{"Img-2 *"});
    EXPECT_EQ(caption(0), "Img-2 *\n30 x 20");
    EXPECT_EQ(marked(), 0);
}

TEST_F(OverviewWindowTest, picturesAreFittedIntoTheFrameAndAnUndecodedOneLeavesItEmpty) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 30, .height = 20, .seed = 5});
    builder.addPicture({.width = 800, .height = 480, .seed = 9});
    std::vector<unsigned char> notBmp = Bmp24(30, 30);
    notBmp[0] = 'X';
    builder.addEntry(builder.addRecord({.bmp = notBmp, .width = 30, .height = 30}));
    open(builder.build());
    ASSERT_EQ(ui.failures().size(), 1u);  // the load stopped at Img-3
    show();
    ASSERT_EQ(rows(), 3);
    ASSERT_EQ(GetDpiForWindow(grid()), 96u) << "the pixel positions below are those at 96 dpi";

    // A picture that fits: at its own size, pixel for pixel, centred in the frame's inside (94 x 70).
    const Thumbnail small = thumbnail(0);
    ASSERT_EQ(small.width, 96);
    ASSERT_EQ(small.height, 72);
    EXPECT_EQ(small.at(0, 0), kGrey);
    EXPECT_EQ(small.at(95, 71), kGrey);
    const int left = 1 + (94 - 30) / 2;
    const int top = 1 + (70 - 20) / 2;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(small.at(left + x, top + y), pictureAt(0, x, y)) << x << ", " << y;
    EXPECT_EQ(small.at(left - 1, top), kWhite);
    EXPECT_EQ(small.at(left, top - 1), kWhite);

    // A larger one: scaled down to 94 x 56, which leaves white bands above and below.
    const Thumbnail large = thumbnail(1);
    for (const int y : {1, 7}) EXPECT_EQ(large.at(47, y), kWhite) << y;
    for (const int y : {8, 36, 63}) EXPECT_NE(large.at(47, y), kWhite) << y;
    for (const int y : {64, 70}) EXPECT_EQ(large.at(47, y), kWhite) << y;

    // Never decoded: the same frame, empty.
    const Thumbnail empty = thumbnail(2);
    EXPECT_EQ(empty.at(0, 0), kGrey);
    for (int y = 1; y < 71; ++y)
        for (int x = 1; x < 95; ++x) ASSERT_EQ(empty.at(x, y), kWhite) << x << ", " << y;
}

TEST_F(OverviewWindowTest, thumbnailsAreDrawnWhenShownAndKeptInABoundedCache) {
    constexpr int kPictures = 4096;
    open(SkinOfSizes(std::vector<std::pair<int, int>>(kPictures, {8, 6})));
    show();
    ASSERT_EQ(rows(), kPictures);
    // Only what the first page shows was drawn.
    const int firstPage = imagesMade();
    EXPECT_GT(firstPage, 0);
    EXPECT_LT(firstPage, 200);
    // Asked again, a thumbnail is not drawn again.
    const int first = imageOf(0);
    EXPECT_EQ(imageOf(0), first);
    EXPECT_EQ(imagesMade(), firstPage);

    // Every thumbnail in turn, as a scroll through the whole skin asks: the
    // cache keeps a bounded number and draws the first again when it comes back.
    for (int row = 0; row < kPictures; ++row) ASSERT_GE(imageOf(row), 0) << row;
    EXPECT_LT(imagesMade(), kPictures / 2);
    const Thumbnail again = thumbnail(0);
    EXPECT_EQ(again.at(0, 0), kGrey);
    EXPECT_EQ(again.at(1 + (94 - 8) / 2, 1 + (70 - 6) / 2), pictureAt(0, 0, 0));
    EXPECT_TRUE(ui.failures().empty());
}

TEST_F(OverviewWindowTest, aDpiChangeDrawsThumbnailsAndTextAtTheNewDensity) {
    open(SkinOfSizes({{30, 20}, {4, 4}}));
    HWND window = show();
    ASSERT_EQ(GetDpiForWindow(window), 96u) << "the test starts at 96 dpi";
    RECT suggested{100, 100, 100 + 1540, 100 + 1100};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));

    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images(), &width, &height);
    EXPECT_EQ(width, 192);
    EXPECT_EQ(height, 144);
    // A picture that fits is enlarged pixel by pixel: each of its pixels is 2 x 2 device pixels.
    const Thumbnail dense = thumbnail(0);
    ASSERT_EQ(dense.width, 192);
    EXPECT_EQ(dense.at(0, 0), kGrey);
    EXPECT_EQ(dense.at(1, 1), kGrey);  // the frame is 2 device pixels wide
    const int left = 2 + (188 - 60) / 2;
    const int top = 2 + (140 - 40) / 2;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {7, 3}, {29, 19}}) {
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(dense.at(left + 2 * x + dx, top + 2 * y + dy), pictureAt(0, x, y)) << x << ", " << y;
    }
    // The dialog font, twice as high.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(overview->filterBox(), WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -22);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
    EXPECT_EQ(caption(0), "Img-1\n30 x 20");
}

TEST_F(OverviewWindowTest, closingByTheUserHidesItAndCloseDestroysIt) {
    open(SkinOfSizes({{2, 2}, {3, 3}}));
    HWND window = show();
    type("Img-2");
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    // Shown again as the user left it, and still following the logic.
    EXPECT_EQ(show(), window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(names(), std::vector<std::string>{"Img-2"});

    overview->close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(overview->handle(), nullptr);
    EXPECT_EQ(overview->grid(), nullptr);
    // Calls after close are harmless; the next show makes it afresh, with
    // the filter the overview still applies.
    overview->refresh();
    overview->markChanged();
    HWND again = show();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(IsWindowVisible(again));
    wchar_t typed[32] = {};
    GetWindowTextW(overview->filterBox(), typed, 32);
    EXPECT_EQ(std::wstring(typed), L"Img-2");
    EXPECT_EQ(names(), std::vector<std::string>{"Img-2"});
    EXPECT_EQ(marked(), -1);
    type("");
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(marked(), 0);
}

TEST_F(OverviewWindowTest, theKeyboardFocusReturnsToTheControlThatHadIt) {
    open(SkinOfSizes({{2, 2}}));
    HWND window = show();
    SetFocus(grid());
    // Another window is activated, then this one again.
    SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), grid());
}

TEST_F(OverviewWindowTest, closesWithItsOwner) {
    open(SkinOfSizes({{2, 2}}));
    HWND window = show();
    DestroyWindow(owner);
    owner = nullptr;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(overview->handle(), nullptr);
}

// In the program's main window: View > Overview; a click on a thumbnail
// selects its row in the picture list, which shows the picture; a row chosen
// in the list marks its thumbnail; an upload re-captions it.
using win32test::MainWindowTest;

TEST_F(MainWindowTest, theOverviewAndThePictureListFollowEachOther) {
    openSample();
    menu("Overview1");
    const HWND grid = form->overview().grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GetWindow(form->overview().handle(), GW_OWNER), window());
    ASSERT_EQ(ListView_GetItemCount(grid), 7);
    EXPECT_EQ(captionOf(grid, 3), "Img-4\n120 x 40");
    EXPECT_EQ(ListView_GetNextItem(grid, -1, LVNI_SELECTED), 0);

    clickItem(grid, 3);
    pump();
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(text("Label6"), "120 x 40");

    select(5);
    EXPECT_EQ(ListView_GetNextItem(grid, -1, LVNI_SELECTED), 5);
    upload(5, 30, 20);
    EXPECT_EQ(captionOf(grid, 5), "Img-6 *\n30 x 20");
    EXPECT_TRUE(ui.failures().empty());
}

TEST_F(OverviewWindowTest, escapeClosesTheWindowFromTheFilterOrTheGrid) {
    open(SkinOfSizes({{2, 3}, {3, 4}}));
    for (const bool onGrid : {false, true}) {
        const HWND shown = show();
        ASSERT_TRUE(IsWindowVisible(shown));
        const HWND focus = onGrid ? grid() : overview->filterBox();
        SetFocus(focus);
        PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
        pump(true);
        EXPECT_FALSE(IsWindowVisible(shown)) << (onGrid ? "from the grid" : "from the filter box");
    }
    EXPECT_TRUE(ui.failures().empty());
}

}  // namespace
