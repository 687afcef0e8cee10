/*
 * Registers a window class once per name and instance, so that callers can ask for it before each
 * window they create.
 */
#include "window_class.h"

#include "dpi_scaling.h"

namespace win32 {

void RegisterWindowClass(HINSTANCE instance, const WindowClass& windowClass, WNDPROC procedure,
                         const std::string& what) {
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof(registered);
    // A class found here keeps the procedure, icons and background of its first registration; the
    // arguments of this call are then ignored.
    if (GetClassInfoExW(instance, windowClass.name, &registered)) return;
    registered = {};
    registered.cbSize = sizeof(registered);
    registered.lpfnWndProc = procedure;
    registered.hInstance = instance;
    if (windowClass.programIcon) {
        // Resource 1; the tests have none and get the default.
        registered.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        // Loaded at the system's small icon size, as LoadIconW gives only the standard large one.
        registered.hIconSm =
            static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    }
    registered.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A system brush, which must not be deleted.
    if (windowClass.dialogBackground) registered.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    registered.lpszClassName = windowClass.name;
    if (RegisterClassExW(&registered) == 0) throw LastErrorFailure("Cannot register the " + what + " window");
}

}  // namespace win32
