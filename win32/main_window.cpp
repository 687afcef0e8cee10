#include "main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "side_by_side_window.h"
#include "wide_text.h"
#include "window/failure_display.h"
#include "window/main_form.h"
#include "window/texts.h"

namespace win32 {

namespace {

using window::form::kControls;

constexpr wchar_t kClassName[] = L"ZormSkinManagerWindow";
// A caption, a single fixed border, the system menu and the minimise button:
// no maximise, no resizing. No WS_CLIPCHILDREN: the frames are transparent
// and the window paints the button face beneath them.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr int kFirstControlId = 100;
constexpr UINT_PTR kListSubclass = 1;

// Posted to the window itself: work that waits until the current message is done.
constexpr UINT kOpenAtStartup = WM_APP + 1;
constexpr UINT kDropped = WM_APP + 2;
constexpr UINT kShowProgress = WM_APP + 3;

}  // namespace

TForm1::TForm1(HINSTANCE instance, window::UserInteraction& interaction)
    : BaseWindow(interaction), instance_(instance), interaction_(interaction) {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    menu_ = std::make_unique<MenuBar>(instance);
    create(instance, {.name = kClassName, .dialogBackground = true, .programIcon = true}, "main", kExStyle,
           Widen(window::text::kApplicationTitle), kStyle,
           {CW_USEDEFAULT, CW_USEDEFAULT, window::form::kClientWidth, window::form::kClientHeight}, nullptr,
           menu_->handle());
    controls_ = std::make_unique<FormControls>(instance, handle(), std::span(kControls), kFirstControlId, interaction_);
    // Tab goes from the list to Download and then to Upload, whatever the table's order.
    controls_->arrange({"ListBox1", "Button1", "Button2"});
    SetWindowSubclass(control("ListBox1"), &TForm1::listProcedure, kListSubclass, reinterpret_cast<DWORD_PTR>(this));
    SendMessageW(control("ProgressBar"), PBM_SETRANGE32, 0, 100);
    focus_ = control("ListBox1");
    applyDpi(DpiOf(handle()));
    fitClientArea(nullptr);

    manager_ = std::make_unique<window::SkinManager>(*this, interaction_);
    overview_ = std::make_unique<OverviewWindow>(instance, handle(), *manager_);
    about_ = std::make_unique<TForm2>(
        instance, handle(), [this] { manager_->AboutOkClick(); }, interaction_);
    DragAcceptFiles(handle(), TRUE);
    manager_->FormCreate();
}

TForm1::~TForm1() {
    overview_.reset();
    about_.reset();
    // The menu is the MenuBar's, and a closing window is no longer shown to.
    if (handle() != nullptr && IsWindow(handle())) SetMenu(handle(), nullptr);
    destroy();
}

void TForm1::show(int showCommand) {
    fitClientArea(nullptr);
    ShowWindow(handle(), showCommand);
    UpdateWindow(handle());
    SetForegroundWindow(handle());
    SetFocus(focus_);
}

void TForm1::openAtStartup(const std::string& path) {
    startupSkins_.push_back(path);
    PostMessageW(handle(), kOpenAtStartup, 0, 0);
}

bool TForm1::translate(MSG& message) {
    if (about_ && about_->translate(message)) return true;
    if (message.hwnd == nullptr) return false;
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (root == handle()) {
        if (IsWindowEnabled(handle()) && TranslateAcceleratorW(handle(), menu_->accelerators(), &message)) return true;
        return IsDialogMessageW(handle(), &message) != FALSE;
    }
    if (overview_ && overview_->handle() != nullptr && root == overview_->handle())
        return IsDialogMessageW(root, &message) != FALSE;
    return false;
}

void TForm1::applyDpi(UINT dpi) {
    dpi_ = dpi;
    font_.reset(CreateDialogFont(dpi));
    controls_->layout(dpi, font_.get());
    SendMessageW(control("ListBox1"), LB_SETITEMHEIGHT, 0, Scaled(window::form::kListRowHeight, dpi));
    menu_->setDpi(dpi);
    DrawMenuBar(handle());
}

void TForm1::fitClientArea(const POINT* topLeft) {
    const int width = Scaled(window::form::kClientWidth, dpi_);
    const int height = Scaled(window::form::kClientHeight, dpi_);
    SIZE outer = WindowSizeForClient(width, height, kStyle, kExStyle, dpi_);
    outerSize_ = outer;
    SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The menu bar's height is measured rather than assumed: the client area
    // comes out exactly the form's size whatever the frame and menu take.
    RECT client;
    GetClientRect(handle(), &client);
    if (client.right != width || client.bottom != height) {
        outer.cx += width - client.right;
        outer.cy += height - client.bottom;
        outerSize_ = outer;
        SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    POINT place;
    if (topLeft != nullptr) {
        place = *topLeft;
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& screen = monitor.rcMonitor;
        place = {screen.left + (screen.right - screen.left - outer.cx) / 2,
                 screen.top + (screen.bottom - screen.top - outer.cy) / 2};
    }
    SetWindowPos(handle(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// window::WindowView

void TForm1::setLabel(window::ValueLabel label, const std::string& text) {
    const std::string_view name = window::form::ControlOf(label);
    controls_->setText(name, Widen(text));
    // Shown at once: a long load shows the size and counts before its pictures.
    UpdateWindow(handle());
    UpdateWindow(control(name));
}

void TForm1::clearList() { SendMessageW(control("ListBox1"), LB_RESETCONTENT, 0, 0); }

void TForm1::appendListItems(const std::vector<std::string>& names) {
    const HWND list = control("ListBox1");
    std::vector<std::wstring> wide;
    wide.reserve(names.size());
    size_t characters = 0;
    for (const std::string& name : names) {
        wide.push_back(Widen(name));
        characters += wide.back().size() + 1;
    }
    // One allocation and one repaint for the whole list, however long.
    SendMessageW(list, LB_INITSTORAGE, wide.size(), static_cast<LPARAM>(characters * sizeof(wchar_t)));
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (const std::wstring& name : wide) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

void TForm1::selectListRow(int row) { SendMessageW(control("ListBox1"), LB_SETCURSEL, static_cast<WPARAM>(row), 0); }

void TForm1::showPicture(const skin::Bitmap& picture) { pictureView().setPicture(picture); }

void TForm1::setProgressRange(int minimum, int maximum, int position) {
    pendingProgress_.reset();
    const HWND bar = control("ProgressBar");
    SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void TForm1::setProgressPosition(int position, bool paintNow) {
    if (!paintNow) {
        // The bar paints itself whenever its position changes, which over
        // thousands of steps would cost more than the work it reports. Between
        // the paints asked for, the position waits; it is shown at the latest
        // when the event loop runs again (after a failure, say).
        if (!pendingProgress_) PostMessageW(handle(), kShowProgress, 0, 0);
        pendingProgress_ = position;
        return;
    }
    pendingProgress_.reset();
    const HWND bar = control("ProgressBar");
    // A themed bar eases forward over timer messages, which a long operation
    // does not let through; a step back is drawn at once.
    const int maximum = static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
    if (position < maximum) SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position) + 1, 0);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    UpdateWindow(bar);
}

void TForm1::enableMenuItem(window::MenuCommand item, bool enabled) {
    const std::string_view name = window::form::MenuItemOf(item);
    for (const window::form::MenuEntry& entry : window::form::kMenu) {
        if (entry.name != name) continue;
        EnableMenuItem(menu_->popup(entry.parent), MenuItemId(name), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

void TForm1::setMainWindowEnabled(bool enabled) { EnableWindow(handle(), enabled ? TRUE : FALSE); }

void TForm1::showAbout() { about_->show(); }

void TForm1::hideAbout() { about_->hide(); }

void TForm1::endRun() {
    if (overview_) overview_->close();
    // WM_DESTROY leaves the event loop; About goes with its owner.
    DestroyWindow(handle());
}

void TForm1::showOverview() { overview_->show(); }

void TForm1::overviewChanged() {
    if (overview_) overview_->refresh();
}

void TForm1::showSideBySide(const window::SideBySide& shown) {
    // Owned by the overview, whose items open it; closed with it.
    HWND owner = overview_ && overview_->handle() != nullptr ? overview_->handle() : handle();
    ShowSideBySide(instance_, owner, shown, manager_->interaction());
}

void TForm1::overviewPictureChanged(int index) {
    if (overview_) overview_->pictureChanged(index);
}

void TForm1::overviewMarkChanged() {
    if (overview_) overview_->markChanged();
}

// Events

void TForm1::menuCommand(const window::form::MenuEntry& entry, bool shortcut) {
    // The manager applies the File and Edit menus' rules to a shortcut first.
    manager_->runMenuItem(entry.name, shortcut ? window::Activation::Shortcut : window::Activation::Menu);
}

void TForm1::command(UINT id, UINT notification, HWND from) {
    if (from == nullptr) {
        if (const std::optional<MenuCommandOf> item = MenuCommandOfId(id)) menuCommand(*item->entry, item->shortcut);
        return;
    }
    if (from == control("ListBox1") && notification == LBN_SELCHANGE) {
        manager_->ListBox1Click(static_cast<int>(SendMessageW(from, LB_GETCURSEL, 0, 0)));
    } else if (from == control("Button1") && notification == BN_CLICKED) {
        manager_->Button1Click();
    } else if (from == control("Button2") && notification == BN_CLICKED) {
        manager_->Button2Click();
    }
}

bool TForm1::overPanel(POINT point) const {
    for (const std::string_view frame : window::form::kDropPanelFrames) {
        const RECT place = controls_->placeOf(*window::form::Find(kControls, frame), dpi_);
        if (PtInRect(&place, point)) return true;
    }
    return false;
}

void TForm1::drop(HDROP files) {
    Drop dropped{{}, false};
    const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(files, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(files, i, path.data(), static_cast<UINT>(path.size())));
        dropped.paths.push_back(Narrow(path));
    }
    POINT point{};
    DragQueryPoint(files, &point);
    DragFinish(files);
    dropped.overPanel = overPanel(point);
    // Acted on once the drop is over, so the program the files came from is
    // not kept waiting by a question.
    if (!manager_->acceptsDrop(dropped.paths, dropped.overPanel)) return;
    drops_.push_back(std::move(dropped));
    PostMessageW(handle(), kDropped, 0, 0);
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_INITMENUPOPUP:
        for (const window::form::MenuEntry& entry : window::form::kMenu)
            if (entry.parent.empty() && reinterpret_cast<HMENU>(wParam) == menu_->popup(entry.name))
                manager_->menuOpened(entry.name);
        return 0;
    case WM_CLOSE:
        // The close box, Alt+F4 and the system menu: the exit question first.
        if (manager_->closeRequested()) endRun();
        return 0;
    case WM_DESTROY:
        SetMenu(handle(), nullptr);
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(handle(), focus)) focus_ = focus;
        } else if (HIWORD(wParam) == 0) {
            SetFocus(focus_);
        }
        return 0;
    case WM_SETFOCUS: SetFocus(focus_); return 0;
    case WM_DROPFILES: drop(reinterpret_cast<HDROP>(wParam)); return 0;
    case kDropped:
        if (!drops_.empty()) {
            const Drop dropped = std::move(drops_.front());
            drops_.pop_front();
            manager_->dropFiles(dropped.paths, dropped.overPanel);
        }
        return 0;
    case kShowProgress:
        if (pendingProgress_) {
            SendMessageW(control("ProgressBar"), PBM_SETPOS, static_cast<WPARAM>(*pendingProgress_), 0);
            pendingProgress_.reset();
        }
        return 0;
    case kOpenAtStartup:
        if (!startupSkins_.empty()) {
            const std::string path = std::move(startupSkins_.front());
            startupSkins_.pop_front();
            manager_->openSkin(path);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        // The window keeps the form's size even on a screen smaller than it,
        // which the system would otherwise clip the window to.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, outerSize_.cx);
        limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, outerSize_.cy);
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        applyDpi(HIWORD(wParam));
        const POINT topLeft{suggested->left, suggested->top};
        fitClientArea(&topLeft);
        return 0;
    }
    default: break;
    }
    return unhandled(message, wParam, lParam);
}

LRESULT CALLBACK TForm1::listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR data) {
    auto* form = reinterpret_cast<TForm1*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(list, &TForm1::listProcedure, id);
    } else if (message == WM_LBUTTONDOWN && form->manager_) {
        // A click on the row already selected changes no selection, so the
        // list reports nothing; it shows the picture afresh all the same
        // (after a replacement the length reads " bytes" again).
        const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
        const int row = LOWORD(hit);
        const bool onRow = HIWORD(hit) == 0;
        const int before = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
        if (onRow && row == before) form->guarded([&] { form->manager_->ListBox1Click(row); });
        return result;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

int RunMessageLoop(TForm1& form) {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) break;
        if (form.translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace win32
