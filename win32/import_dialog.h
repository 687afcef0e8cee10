#pragma once
// File > Import Folder's plan in Win32: a modal dialog with the folder, a
// list view of the plan's rows with check boxes (Picture, File, Action,
// Warnings; marked rows carry a warning icon), the summary line, "Keep each
// picture's stored format", and Apply and Cancel. It shows and changes a
// window::ImportReview; true when the user applies.

#include <windows.h>

namespace window {
class ImportReview;
}

namespace win32 {

bool RunImportDialog(HINSTANCE instance, HWND owner, window::ImportReview& review);

}  // namespace win32
