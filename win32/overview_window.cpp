#include "overview_window.h"

#include <commctrl.h>

#include <string>

#include "base_window.h"
#include "dpi_scaling.h"
#include "skin/picture_table.h"
#include "thumbnails.h"
#include "wide_text.h"
#include "window/failure_display.h"
#include "window/overview.h"
#include "window/skin_manager.h"
#include "window/texts.h"

namespace win32 {

namespace {

constexpr wchar_t kClassName[] = L"ZormOverviewWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The window passes Tab between its controls when the message loop asks it to.
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// Places at 96 dpi.
constexpr int kClientWidth = 760;
constexpr int kClientHeight = 520;
constexpr int kMargin = 4;
constexpr int kSpacing = 4;
constexpr int kButtonHeight = 23;

enum ControlId : int { kFilterLabelId = 1001, kFilterBoxId, kCountLabelId, kGridId, kEndComparisonId };

void copyText(const std::wstring& text, wchar_t* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    lstrcpynW(buffer, text.c_str(), capacity);
}

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

// Made again by show() after each close: the object outlives its windows.
struct OverviewWindow::State final : BaseWindow {
    State(HINSTANCE instanceIn, HWND ownerIn, window::SkinManager& managerIn)
        : BaseWindow(managerIn.interaction()), instance(instanceIn), owner(ownerIn), manager(managerIn) {}

    HINSTANCE instance;
    HWND owner;
    window::SkinManager& manager;
    HWND window = nullptr;  // handle(), kept for the parts that outlive a message
    HWND filterLabel = nullptr;
    HWND filterBox = nullptr;
    HWND countLabel = nullptr;
    HWND grid = nullptr;
    HWND endComparison = nullptr;  // shown in compare mode only
    // The control that had the keyboard focus when the window was last active.
    HWND focus = nullptr;
    // Set once the window is made: the grid is filled once, at its final size
    // and font, since each arrangement of thousands of items costs.
    bool filled = false;
    UINT dpi = kDefaultDpi;
    FontHandle font;
    ThumbnailCache thumbnails;

    window::Overview& overview() { return manager.overview(); }

    void create();
    void createControls();
    void applyDpi(UINT newDpi);
    void layout();
    void fill();
    // Title, filter hint, End comparison and the grid's cells for the overview's mode.
    void showMode();
    void mark();
    void choose(int row);
    LRESULT notify(const NMHDR& header);
    void gridItem(LVITEMW& item);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void destroyed() override;
};

void OverviewWindow::State::create() {
    // Made at the default size first; its own DPI is known only once it is on a monitor.
    BaseWindow::create(instance, {.name = kClassName, .dialogBackground = true, .programIcon = false}, "overview",
                       kExStyle, Widen(window::text::kOverviewCaption), kStyle,
                       {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}, owner, nullptr);
    window = handle();
    // The owner's icons, so the window reads as part of the program.
    if (owner != nullptr) {
        for (const WPARAM kind : {WPARAM{ICON_SMALL}, WPARAM{ICON_BIG}}) {
            const auto icon = SendMessageW(owner, WM_GETICON, kind, 0);
            if (icon != 0) SendMessageW(window, WM_SETICON, kind, icon);
        }
    }
    createControls();
    // Made again after close(): the box shows the filter the overview still applies.
    SetWindowTextW(filterBox, Widen(overview().query()).c_str());
    applyDpi(DpiOf(window));
    const SIZE size = WindowSizeForClient(Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi), kStyle, kExStyle, dpi);
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    filled = true;
    fill();
    focus = filterBox;
}

void OverviewWindow::State::createControls() {
    auto control = [&](DWORD exStyle, const wchar_t* windowClass, const std::wstring& text, DWORD style, int id) {
        HWND made = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                    window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (made == nullptr) throw LastErrorFailure("Cannot create the overview window");
        return made;
    };
    filterLabel = control(0, WC_STATICW, Widen(window::text::kFilterLabel), SS_LEFT | SS_NOPREFIX, kFilterLabelId);
    filterBox = control(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, kFilterBoxId);
    const std::wstring hint = Widen(window::text::kFilterHint);
    SendMessageW(filterBox, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(hint.c_str()));
    countLabel = control(0, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, kCountLabelId);
    // Every item comes from the overview when it is drawn (owner data): a
    // filter or a new skin only sets the count, whatever the number of pictures.
    grid = control(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                   WS_TABSTOP | LVS_ICON | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
                       LVS_AUTOARRANGE,
                   kGridId);
    ListView_SetExtendedListViewStyle(grid, LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
    endComparison =
        control(0, WC_BUTTONW, Widen(window::text::kEndComparison), WS_TABSTOP | BS_PUSHBUTTON, kEndComparisonId);
    ShowWindow(endComparison, SW_HIDE);
}

void OverviewWindow::State::showMode() {
    const bool comparing = overview().comparing();
    SetWindowTextW(window, Widen(overview().title()).c_str());
    const std::wstring hint = Widen(overview().filterHint());
    SendMessageW(filterBox, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(hint.c_str()));
    ShowWindow(endComparison, comparing ? SW_SHOW : SW_HIDE);
    const window::thumbnail::Size cell = comparing ? window::thumbnail::kCompareCell : window::thumbnail::kOverviewCell;
    ListView_SetIconSpacing(grid, Scaled(cell.width, dpi), Scaled(cell.height, dpi));
}

void OverviewWindow::State::applyDpi(UINT newDpi) {
    dpi = newDpi;
    font.reset(CreateDialogFont(dpi));
    for (HWND control : {filterLabel, filterBox, countLabel, grid, endComparison})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    // The thumbnails are drawn again in the new device pixels; the list view
    // lets go of the old image list before the cache destroys it.
    ListView_SetImageList(grid, nullptr, LVSIL_NORMAL);
    ListView_SetImageList(grid, thumbnails.reset(dpi), LVSIL_NORMAL);
    showMode();
    layout();
    InvalidateRect(window, nullptr, TRUE);
}

void OverviewWindow::State::layout() {
    if (grid == nullptr) return;
    RECT client{};
    GetClientRect(window, &client);
    const int margin = Scaled(kMargin, dpi);
    const int spacing = Scaled(kSpacing, dpi);
    const SIZE label = TextExtent(window, font.get(), Widen(window::text::kFilterLabel));
    // The count line is as wide as its longest text for this skin, so the box
    // does not move while the user types.
    const std::string all = std::to_string(overview().pictureCount());
    const bool comparing = overview().comparing();
    const SIZE count =
        TextExtent(window, font.get(),
                   Widen(all + " of " + all + " pictures" +
                         (comparing ? ", " + all + std::string(window::text::kDifferTail) : std::string())));
    const int rowHeight = label.cy + Scaled(8, dpi);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;

    int left = margin;
    const int textTop = margin + (rowHeight - label.cy) / 2;
    MoveWindow(filterLabel, left, textTop, label.cx, label.cy, TRUE);
    left += label.cx + spacing;
    int right = width - margin;
    if (comparing) {
        const int buttonWidth =
            TextExtent(window, font.get(), Widen(window::text::kEndComparison)).cx + Scaled(16, dpi);
        const int buttonHeight = std::max<int>(rowHeight, Scaled(kButtonHeight, dpi));
        MoveWindow(endComparison, right - buttonWidth, margin + (rowHeight - buttonHeight) / 2, buttonWidth,
                   buttonHeight, TRUE);
        right -= buttonWidth + spacing;
    }
    const int countLeft = std::max<int>(left, right - count.cx);
    MoveWindow(filterBox, left, margin, std::max(0, countLeft - spacing - left), rowHeight, TRUE);
    MoveWindow(countLabel, countLeft, textTop, count.cx, label.cy, TRUE);
    const int gridTop = margin + rowHeight + spacing;
    MoveWindow(grid, margin, gridTop, std::max(0, width - 2 * margin), std::max(0, height - gridTop - margin), TRUE);
}

void OverviewWindow::State::fill() {
    showMode();
    SetWindowTextW(countLabel, Widen(overview().countText()).c_str());
    layout();
    ListView_SetItemCountEx(grid, static_cast<int>(overview().rows().size()), 0);
    mark();
    InvalidateRect(grid, nullptr, TRUE);
}

void OverviewWindow::State::mark() {
    const int row = overview().markedRow();
    // Not kept by the filter: no thumbnail is marked, not even a neighbour.
    ListView_SetItemState(grid, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row < 0) return;
    ListView_SetItemState(grid, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(grid, row, FALSE);
}

void OverviewWindow::State::choose(int row) {
    if (row >= 0) overview().choose(row);
}

void OverviewWindow::State::gridItem(LVITEMW& item) {
    const std::vector<int>& rows = overview().rows();
    if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= rows.size()) return;
    const int index = rows[static_cast<size_t>(item.iItem)];
    if (item.mask & LVIF_TEXT) copyText(Widen(overview().caption(index)), item.pszText, item.cchTextMax);
    if (item.mask & LVIF_IMAGE) {
        // No picture if drawing it fails: the failure is shown, the grid goes on.
        item.iImage = I_IMAGENONE;
        const window::Overview& shown = overview();
        item.iImage = thumbnails.imageOf(index, shown.picture(index), window::thumbnail::MarkOf(shown, index));
    }
}

LRESULT OverviewWindow::State::notify(const NMHDR& header) {
    if (header.hwndFrom != grid) return 0;
    switch (header.code) {
    case LVN_GETDISPINFOW: gridItem(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item); return 0;
    case LVN_GETINFOTIPW: {
        auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header));
        const std::vector<int>& rows = overview().rows();
        if (tip.iItem >= 0 && static_cast<size_t>(tip.iItem) < rows.size())
            copyText(Widen(overview().tooltip(rows[static_cast<size_t>(tip.iItem)])), tip.pszText, tip.cchTextMax);
        return 0;
    }
    case NM_CLICK: choose(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem); return 0;
    case LVN_ITEMACTIVATE: {
        // Enter (or a double click): the item activated, or else the focused one.
        const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
        choose(row >= 0 ? row : ListView_GetNextItem(grid, -1, LVNI_FOCUSED));
        return 0;
    }
    default: return 0;
    }
}

LRESULT OverviewWindow::State::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: layout(); return 0;
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = {Scaled(240, dpi), Scaled(180, dpi)};
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        applyDpi(LOWORD(wParam));
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kFilterBoxId && HIWORD(wParam) == EN_CHANGE && filled) {
            overview().setQuery(Narrow(windowText(filterBox)));
            fill();
        } else if (LOWORD(wParam) == kEndComparisonId && HIWORD(wParam) == BN_CLICKED) {
            manager.endComparison();
        } else if (LOWORD(wParam) == IDCANCEL) {
            // Esc, when the message loop treats the window as a dialog: closed as by its close box.
            SendMessageW(window, WM_CLOSE, 0, 0);
        } else if (LOWORD(wParam) == IDOK && GetFocus() == grid) {
            // Enter on the grid when the message loop treats the window as a dialog.
            choose(ListView_GetNextItem(grid, -1, LVNI_FOCUSED));
        }
        return 0;
    case WM_NOTIFY: return notify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_ACTIVATE:
        // The focus goes back to the control that had it, as in a dialog.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND had = GetFocus();
            if (had != nullptr && IsChild(window, had)) focus = had;
        }
        return unhandled(message, wParam, lParam);
    case WM_SETFOCUS:
        if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
        return 0;
    case WM_CLOSE:
        // Hidden, not destroyed: shown again with its filter as the user left
        // it, and without the comparison it was showing.
        ShowWindow(window, SW_HIDE);
        manager.endComparison();
        return 0;
    default: return unhandled(message, wParam, lParam);
    }
}

void OverviewWindow::State::destroyed() {
    // Destroyed by close() or with its owner: the next show() makes it again.
    window = filterLabel = filterBox = countLabel = grid = focus = endComparison = nullptr;
    thumbnails.clear();
    filled = false;
}

OverviewWindow::OverviewWindow(HINSTANCE instance, HWND owner, window::SkinManager& manager)
    : state_(std::make_unique<State>(instance, owner, manager)) {}

OverviewWindow::~OverviewWindow() { close(); }

void OverviewWindow::show() {
    if (state_->window == nullptr) {
        try {
            state_->create();
        } catch (...) {
            if (state_->handle() != nullptr) DestroyWindow(state_->handle());
            throw;
        }
    }
    HWND shown = state_->window;
    ShowWindow(shown, IsIconic(shown) ? SW_RESTORE : SW_SHOW);
    SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(shown);
}

void OverviewWindow::refresh() {
    if (state_->window == nullptr) return;
    window::Guarded(state_->manager.interaction(), [&] {
        // Another skin, or a replaced picture that joined or left the rows:
        // every thumbnail is drawn again when next shown.
        state_->thumbnails.clear();
        state_->fill();
    });
}

void OverviewWindow::pictureChanged(int index) {
    if (state_->window == nullptr) return;
    window::Guarded(state_->manager.interaction(), [&] {
        state_->thumbnails.forget(index);
        const int row = state_->overview().rowOf(index);
        if (row >= 0) ListView_RedrawItems(state_->grid, row, row);
    });
}

void OverviewWindow::markChanged() {
    if (state_->window == nullptr) return;
    window::Guarded(state_->manager.interaction(), [&] { state_->mark(); });
}

void OverviewWindow::close() {
    // Its last messages still reach the state, which forgets the window's parts.
    if (state_->handle() != nullptr) DestroyWindow(state_->handle());
}

HWND OverviewWindow::handle() const { return state_->window; }
HWND OverviewWindow::grid() const { return state_->grid; }
HWND OverviewWindow::filterBox() const { return state_->filterBox; }
HWND OverviewWindow::endComparisonButton() const { return state_->endComparison; }

}  // namespace win32
