#pragma once
// File > Import Folder's plan in Win32: a modal dialog with the folder, a
// list view of the plan's rows with check boxes (Picture, File, Action,
// Warnings; marked rows carry a warning icon; then the stored picture and
// the file as stored as thumbnails, Before and After, drawn when first
// shown), the summary line, "Keep each picture's stored format", and Apply
// and Cancel. A double-click on a row opens its file beside its stored form.
// It shows and changes a window::ImportReview; true when the user applies.

#include <windows.h>

namespace window {
class ImportReview;
class UserInteraction;
}  // namespace window

namespace win32 {

// interaction shows the failures of the side-by-side windows the dialog opens.
bool RunImportDialog(HINSTANCE instance, HWND owner, window::ImportReview& review,
                     window::UserInteraction& interaction);

// For tests: the import dialog while it is up (nullptr otherwise), how many
// thumbnails it has drawn, and the side-by-side window it opened last.
HWND ImportDialogShown();
int ImportThumbnailsMade();
HWND ImportSideBySideShown();

}  // namespace win32
