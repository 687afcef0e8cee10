#include "picture_view.h"

#include "dpi_scaling.h"

namespace win32 {

namespace {

constexpr wchar_t kClassName[] = L"ZormPictureView";

}  // namespace

PictureView::PictureView(HINSTANCE instance, HWND parent, int id, int width, int height,
                         window::UserInteraction& failures)
    : BaseWindow(failures), width_(width), height_(height) {
    // A child: destroyed with its parent window.
    create(instance, {.name = kClassName, .dialogBackground = false, .programIcon = false}, "picture view", 0, L"",
           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {0, 0, width, height}, parent,
           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void PictureView::setPicture(const skin::Bitmap& picture) {
    Pixels pixels;
    if (!picture.empty()) pixels = {picture.width(), picture.height(), picture.toRgb32()};
    picture_ = picture;
    pixels_ = std::move(pixels);
    drawnAt_ = 1;
    InvalidateRect(handle(), nullptr, FALSE);
}

void PictureView::setPixels(Pixels pixels, int drawnAt) {
    picture_ = skin::Bitmap();
    pixels_ = std::move(pixels);
    drawnAt_ = drawnAt < 1 ? 1 : drawnAt;
    InvalidateRect(handle(), nullptr, FALSE);
}

window::PictureRect PictureView::shownRect(UINT dpi) const {
    if (pixels_.width <= 0 || pixels_.height <= 0) return {};
    // Fitted in 96-dpi units (a picture drawn for a denser screen counts as
    // its size there), then placed in pixels.
    const int width = (pixels_.width + drawnAt_ - 1) / drawnAt_;
    const int height = (pixels_.height + drawnAt_ - 1) / drawnAt_;
    const window::PictureRect fit = window::FitPicture(width, height, width_, height_);
    return {Scaled(fit.left, dpi), Scaled(fit.top, dpi), Scaled(fit.width, dpi), Scaled(fit.height, dpi)};
}

void PictureView::paint(HDC dc, const RECT& client, UINT dpi) const {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const window::PictureRect shown = shownRect(dpi);
    if (shown.width <= 0 || shown.height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels_.width;
    info.bmiHeader.biHeight = -pixels_.height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Smoothed only where pixels are dropped; enlarged pixels stay sharp squares.
    const bool scaledDown = shown.width < pixels_.width || shown.height < pixels_.height;
    SetStretchBltMode(dc, scaledDown ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(dc, 0, 0, nullptr);  // HALFTONE asks for it after the mode is set
    StretchDIBits(dc, shown.left, shown.top, shown.width, shown.height, 0, 0, pixels_.width, pixels_.height,
                  pixels_.values.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void PictureView::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle(), &ps);
    // Ended however the drawing ends: a failure leaves no paint half open.
    struct EndPainting {
        HWND window;
        PAINTSTRUCT* ps;
        ~EndPainting() { EndPaint(window, ps); }
    } end{handle(), &ps};
    RECT client;
    GetClientRect(handle(), &client);
    // Drawn off screen first, so the picture never flashes the background.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP buffer = CreateCompatibleBitmap(dc, client.right, client.bottom);
    struct Release {
        HDC memory;
        HBITMAP buffer;
        HGDIOBJ old = nullptr;
        ~Release() {
            if (old != nullptr) SelectObject(memory, old);
            if (buffer != nullptr) DeleteObject(buffer);
            if (memory != nullptr) DeleteDC(memory);
        }
    } release{memory, buffer};
    const UINT dpi = DpiOf(handle());
    if (memory != nullptr && buffer != nullptr) {
        release.old = SelectObject(memory, buffer);
        paint(memory, client, dpi);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    } else {
        paint(dc, client, dpi);
    }
}

LRESULT PictureView::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT, without flicker
    case WM_PAINT: paint(); return 0;
    default: return unhandled(message, wParam, lParam);
    }
}

}  // namespace win32
