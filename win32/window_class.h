#pragma once
// The window classes of the program's own windows. The first window of a
// kind registers its class; later ones (another overview, a second
// side-by-side window) find it registered.

#include <windows.h>

#include <string>

namespace win32 {

struct WindowClass {
    const wchar_t* name;
    bool dialogBackground;  // the dialog face behind the controls; else the window paints all of itself
    bool programIcon;       // the program's icon (resource 1) in the frame and the task bar
};

// Registers windowClass with procedure unless it is already. Throws "Cannot register the
// <what> window" with the system's reason when it cannot be.
void RegisterWindowClass(HINSTANCE instance, const WindowClass& windowClass, WNDPROC procedure,
                         const std::string& what);

}  // namespace win32
