#pragma once
// Pictures side by side in Win32 (window::SideBySide): a window of its own,
// owned by the window that opened it (the overview in compare mode, the
// import dialog), with what the panels show and how they differ above the
// picture. A small picture is enlarged by whole pixels, a larger one fitted
// into the window. The window deletes its own state when it is destroyed.

#include <windows.h>

#include "window/side_by_side.h"

namespace window {
class UserInteraction;
}

namespace win32 {

// Opens the window and returns it.
HWND ShowSideBySide(HINSTANCE instance, HWND owner, const window::SideBySide& shown,
                    window::UserInteraction& interaction);

// For tests: the picture's size as the window draws it (0 x 0 without one),
// the panels' and the description's texts.
SIZE SideBySideImageSize(HWND window);

}  // namespace win32
