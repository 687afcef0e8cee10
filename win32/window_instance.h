#pragma once
// A window procedure serves the object whose address was passed to
// CreateWindowExW: it is kept with the window from WM_NCCREATE on, so every
// later message finds it.

#include <windows.h>

namespace win32 {

// The object window serves, or nullptr before WM_NCCREATE (and after the
// object cleared it, while the window is taken down).
template <class Owner>
Owner* InstanceOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace win32
