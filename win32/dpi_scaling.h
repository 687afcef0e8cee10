#pragma once
// What every window of the program scales by its monitor's DPI: places and
// sizes given at 96 dpi, the dialog font of the main window ("MS Sans Serif"
// 8, 11 pixels high at 96 dpi) and a window's outer rectangle for a client
// size. The program is per-monitor aware, so each window asks its own DPI.

#include <windows.h>

#include <stdexcept>
#include <string>

namespace win32 {

inline constexpr UINT kDefaultDpi = USER_DEFAULT_SCREEN_DPI;

// The DPI of the monitor the window is on; the system's DPI where the
// system cannot tell a window's (before Windows 10 1607).
UINT DpiOf(HWND window);

// GetSystemMetricsForDpi where the system has it, else the system's metric.
int SystemMetricForDpi(int index, UINT dpi);

// value, given at 96 dpi, in pixels at dpi.
inline int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kDefaultDpi); }

// The main window's dialog font at dpi; the caller deletes it.
HFONT CreateDialogFont(UINT dpi);

// The outer rectangle (at 0, 0) of a window with this style whose client area
// is width x height pixels at dpi.
SIZE WindowSizeForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi);

// Width and height of text in font.
SIZE TextExtent(HWND window, HFONT font, const std::wstring& text);

// A failure of a Win32 call, with the system's text for GetLastError().
std::runtime_error LastErrorFailure(const std::string& what);

// An owned font, deleted when replaced or destroyed.
class FontHandle {
public:
    FontHandle() = default;
    ~FontHandle() { reset(); }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
    HFONT get() const { return font_; }
    void reset(HFONT font = nullptr) {
        if (font_ != nullptr) DeleteObject(font_);
        font_ = font;
    }

private:
    HFONT font_ = nullptr;
};

}  // namespace win32
