#include "picture_view.h"

#include "dpi_scaling.h"
#include "window_class.h"
#include "window_instance.h"

namespace win32 {

namespace {

constexpr wchar_t kClassName[] = L"ZormPictureView";

}  // namespace

PictureView::PictureView(HINSTANCE instance, HWND parent, int id, int width, int height)
    : width_(width), height_(height) {
    RegisterWindowClass(
        instance,
        {.name = kClassName, .procedure = &PictureView::procedure, .dialogBackground = false, .programIcon = false},
        "picture view");
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    if (window_ == nullptr) throw LastErrorFailure("Cannot create the picture view");
}

PictureView::~PictureView() {
    if (window_ != nullptr && IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void PictureView::setPicture(const skin::Bitmap& picture) {
    Pixels pixels;
    if (!picture.empty()) pixels = {picture.width(), picture.height(), picture.toRgb32()};
    picture_ = picture;
    pixels_ = std::move(pixels);
    drawnAt_ = 1;
    InvalidateRect(window_, nullptr, FALSE);
}

void PictureView::setPixels(Pixels pixels, int drawnAt) {
    picture_ = skin::Bitmap();
    pixels_ = std::move(pixels);
    drawnAt_ = drawnAt < 1 ? 1 : drawnAt;
    InvalidateRect(window_, nullptr, FALSE);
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

LRESULT CALLBACK PictureView::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = InstanceOf<PictureView>(window, message, lParam);
    if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT, without flicker
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        // Drawn off screen first, so the picture never flashes the background.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP buffer = CreateCompatibleBitmap(dc, client.right, client.bottom);
        if (memory != nullptr && buffer != nullptr) {
            HGDIOBJ old = SelectObject(memory, buffer);
            view->paint(memory, client, DpiOf(window));
            BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
        } else {
            view->paint(dc, client, DpiOf(window));
        }
        if (buffer != nullptr) DeleteObject(buffer);
        if (memory != nullptr) DeleteDC(memory);
        EndPaint(window, &ps);
        return 0;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace win32
