/*
 * Opens a resizable window with two lines of text above a picture. ShowSideBySide creates the
 * window, then sets DPI, font, labels and zoom in that order, because the final size is computed
 * from them. Afterwards the window runs on its own messages: a resize goes through layout, which
 * moves the labels and invalidates everything, and paint fits the picture into the space that is
 * left. State holds all of this per window and deletes itself when the window is destroyed.
 */
#include "side_by_side_window.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base_window.h"
#include "dpi_scaling.h"
#include "wide_text.h"
#include "window/picture_fit.h"

namespace win32 {

namespace {

constexpr wchar_t kClassName[] = L"ZormSideBySideWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Lengths at 96 dpi; each use passes them through Scaled first.
constexpr int kMargin = 6;
constexpr int kMinimumWidth = 360;
constexpr int kMinimumHeight = 120;
enum ControlId : int { kPanelsId = 4001, kDescriptionId };

// Lives as long as its window: deleted when the window is destroyed.
struct State final : BaseWindow {
    State(window::UserInteraction& interaction, const window::SideBySide& shownIn)
        : BaseWindow(interaction), shown(shownIn) {}

    // A copy, because the window stays open after the call that was given the original has
    // returned.
    window::SideBySide shown;
    // Null until create has returned in make.
    HWND window = nullptr;  // handle()
    HWND panels = nullptr;
    HWND description = nullptr;
    UINT dpi = kDefaultDpi;
    FontHandle font;
    int zoom = 1;

    int textHeight() const { return TextExtent(window, font.get(), L"Ag").cy; }
    // Three gaps and two lines, matching layout: at 96 dpi with a line height of 15 the labels
    // start at 6 and 27 and the picture area at 48. Erasing, painting and the initial size all use
    // this value, so a change to layout has to be made here too.
    int pictureTop() const { return Scaled(kMargin, dpi) * 3 + 2 * textHeight(); }
    void layout();
    void paint();
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // No member may be touched once this has run.
    void destroyed() override { delete this; }
    void make(HINSTANCE instance, HWND owner);
};

void State::layout() {
    RECT client{};
    GetClientRect(window, &client);
    const int margin = Scaled(kMargin, dpi);
    const int line = textHeight();
    MoveWindow(panels, margin, margin, std::max(0, int(client.right) - 2 * margin), line, TRUE);
    MoveWindow(description, margin, 2 * margin + line, std::max(0, int(client.right) - 2 * margin), line, TRUE);
    // The picture is centred and fitted to the client area, so a new size can move all of it, not
    // just the uncovered edge.
    InvalidateRect(window, nullptr, TRUE);
}

void State::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    // Ended however the drawing ends: a failure leaves no paint half open.
    struct EndPainting {
        HWND window;
        PAINTSTRUCT* ps;
        ~EndPainting() { EndPaint(window, ps); }
    } end{window, &ps};
    RECT client{};
    GetClientRect(window, &client);
    const int top = pictureTop();
    RECT area{0, top, client.right, client.bottom};
    FillRect(dc, &area, GetSysColorBrush(COLOR_APPWORKSPACE));
    // Without a picture, or with an empty one, only the background filled above remains.
    if (shown.picture && shown.picture->width > 0 && shown.picture->height > 0) {
        const skin::RgbaPicture& picture = *shown.picture;
        const int margin = Scaled(kMargin, dpi);
        const int width = static_cast<int>(picture.width) * zoom;
        const int height = static_cast<int>(picture.height) * zoom;
        // Enlarged by whole pixels when small; fitted into the window when larger.
        const window::PictureRect fit = window::FitPicture(width, height, std::max(1, int(client.right) - 2 * margin),
                                                           std::max(1, int(client.bottom) - top - margin));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
        // Negative for top-down rows; the cast comes first so that a signed number is negated.
        info.bmiHeader.biHeight = -static_cast<LONG>(picture.height);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // True when the zoomed size fits unchanged. A 100 x 50 picture at zoom 2 asks for 200 x
        // 100: given that room its pixels are repeated with hard edges, in a smaller window
        // HALFTONE averages them.
        const bool enlarged = fit.width == width && fit.height == height;
        SetStretchBltMode(dc, enlarged ? COLORONCOLOR : HALFTONE);
        // Windows requires the brush origin to be set again after HALFTONE is chosen, or the
        // brushes are misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, margin + fit.left, top + fit.top, fit.width, fit.height, 0, 0,
                      static_cast<int>(picture.width), static_cast<int>(picture.height), picture.pixels.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
}

LRESULT State::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: layout(); return 0;
    case WM_PAINT: paint(); return 0;
    // Erases only the strip behind the labels. paint fills everything below it, so clearing that
    // here as well would make the picture flicker.
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        client.bottom = pictureTop();
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = {Scaled(kMinimumWidth, dpi), Scaled(kMinimumHeight, dpi)};
        return 0;
    }
    case WM_KEYDOWN:
        // Destroying the window leads to destroyed, which deletes this object, so nothing after
        // the call reads a member.
        if (wParam == VK_ESCAPE) DestroyWindow(window);
        return 0;
    default: return unhandled(message, wParam, lParam);
    }
}

void State::make(HINSTANCE instance, HWND owner) {
    // The default size is provisional; ShowSideBySide replaces it once the window's DPI is known.
    create(instance, {.name = kClassName, .dialogBackground = false, .programIcon = false}, "side-by-side", 0,
           Widen(shown.caption), kStyle, {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}, owner, nullptr);
    window = handle();
}

}  // namespace

HWND ShowSideBySide(HINSTANCE instance, HWND owner, const window::SideBySide& shown,
                    window::UserInteraction& interaction) {
    // Frees the state if make throws, before the window has taken it over.
    auto owned = std::make_unique<State>(interaction, shown);
    owned->make(instance, owner);
    // From here the window owns its state.
    State* state = owned.release();
    const HWND made = state->handle();
    // The DPI can be asked for only once the window exists, and the font and every scaled length
    // below depend on it.
    state->dpi = DpiOf(made);
    state->font.reset(CreateDialogFont(state->dpi));
    // slot points at the member of State that receives the new label. The labels start at 0 by 0
    // and get their place from layout.
    for (const auto& [slot, text, id] : {std::tuple{&state->panels, &shown.panels, kPanelsId},
                                         std::tuple{&state->description, &shown.description, kDescriptionId}}) {
        *slot = CreateWindowExW(0, WC_STATICW, Widen(*text).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                                0, 0, 0, made, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        // The control only borrows the font, so State keeps it for as long as the window lives.
        SendMessageW(*slot, WM_SETFONT, reinterpret_cast<WPARAM>(state->font.get()), FALSE);
    }
    int width = 0, height = 0;
    if (shown.picture) {
        state->zoom = window::SideBySideZoom(shown.picture->width, shown.picture->height);
        width = static_cast<int>(
            std::min<uint64_t>(uint64_t{shown.picture->width} * state->zoom, window::kSideBySideWidth));
        height = static_cast<int>(
            std::min<uint64_t>(uint64_t{shown.picture->height} * state->zoom, window::kSideBySideHeight));
    }
    const int margin = Scaled(kMargin, state->dpi);
    // The margins mirror those paint subtracts, so at 96 dpi an uncapped picture fits exactly at
    // its zoomed size. The minimum wins for narrow ones: 200 pixels plus two margins make 212, and
    // the client becomes 360 wide.
    const SIZE size =
        WindowSizeForClient(std::max(Scaled(width, state->dpi) + 2 * margin, Scaled(kMinimumWidth, state->dpi)),
                            Scaled(height, state->dpi) + state->pictureTop() + margin, kStyle, 0, state->dpi);
    SetWindowPos(made, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly because SetWindowPos sends WM_SIZE only when the size really changes, and
    // the labels have no size yet.
    state->layout();
    ShowWindow(made, SW_SHOW);
    SetForegroundWindow(made);
    return made;
}

SIZE SideBySideImageSize(HWND window) {
    // A window whose object is not a State fails the cast and reports 0 x 0.
    const auto* state = dynamic_cast<const State*>(BaseWindow::Of(window));
    if (state == nullptr || !state->shown.picture) return {0, 0};
    // The zoomed size, 200 x 100 for a 100 x 50 picture at zoom 2, even while paint shrinks it to
    // fit a smaller window.
    return {static_cast<LONG>(state->shown.picture->width) * state->zoom,
            static_cast<LONG>(state->shown.picture->height) * state->zoom};
}

}  // namespace win32
