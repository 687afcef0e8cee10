/*
 * Runs the modal dialog in which the user looks over an import plan, ticks rows and confirms or
 * cancels. RunImportDialog() keeps the dialog's object on its stack during the modal loop; the
 * first message builds the controls, and fill() copies the review's rows into a list view. A list
 * row has the same index as its row in the review, which notify() relies on when it writes ticks
 * back, greys rows and draws thumbnails. The review holds the choices, the dialog the windows and
 * DPI-dependent images. A handler's failure is stored, ends the loop and is raised again for the
 * caller.
 */
#include "import_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "base_window.h"
#include "dpi_scaling.h"
#include "side_by_side_window.h"
#include "thumbnails.h"
#include "wide_text.h"
#include "window/import_review.h"
#include "window/main_form.h"
#include "window/texts.h"

namespace win32 {

namespace {

// Places at 96 dpi.
constexpr int kClientWidth = 720;
constexpr int kClientHeight = 420;
// The minimum limits the outer window while it is dragged, frame and caption included, whereas the
// two sizes above are for the client area.
constexpr int kMinimumWidth = 360;
constexpr int kMinimumHeight = 240;
constexpr int kMargin = 11;
constexpr int kSpacing = 6;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kCheckBoxGap = 20;  // the box and its gap before the text

enum ControlId : int { kFolderId = 3001, kPlanId, kSummaryId, kKeepFormatId };

// The plan's own columns, then the thumbnails' (Before, After), as the form table numbers them.
using window::form::ImportColumn;
// Columns below this number hold text and are fitted to it; the two after it hold thumbnails of
// fixed width. The assertion below guards that split, which the loops over the columns depend on.
constexpr int kPlanColumns = static_cast<int>(std::size(window::text::kImportColumns));
constexpr int kBeforeColumn = static_cast<int>(ImportColumn::Before);
constexpr int kAfterColumn = static_cast<int>(ImportColumn::After);
static_assert(kBeforeColumn == kPlanColumns && kAfterColumn == kPlanColumns + 1);
constexpr int kThumbnailPadding = window::thumbnail::kImportPadding;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;

// The state images of a list view with check boxes.
constexpr UINT kNoCheckBox = 0;
constexpr UINT kUnchecked = 1;
constexpr UINT kChecked = 2;

// Whether the row can be ticked is tested first, so a row that cannot be applied shows no box even
// if its checked flag is set.
UINT stateImageOf(const window::ImportReview::Row& row) {
    if (!row.checkable) return kNoCheckBox;
    return row.checked ? kChecked : kUnchecked;
}

// An empty dialog template: the controls are made in code, at the dialog's DPI.
std::vector<WORD> dialogTemplate() {
    // The template structure takes 18 bytes, or 9 words; the 3 zero words after it are the menu,
    // class and title that must follow it in memory, 12 words in all.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
    dialog->style = kStyle;
    dialog->cdit = 0;
    // In dialog units, and just a start: initialise() sets the real size once the dialog's DPI is
    // known.
    dialog->cx = 300;
    dialog->cy = 200;
    // Followed by no menu, the standard class and an empty title (set later from the texts).
    return words;
}

// A dialog's answer to a notification.
INT_PTR answer(HWND dialog, LONG_PTR result) {
    // The TRUE returned below merely tells the dialog manager that the message was handled; the
    // list view receives the value stored here. It is set last, right before returning, because
    // other messages handled in between could overwrite it.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

// Windows resizes and lays out a dialog's children by itself when its DPI
// changes; this one does its own layout. Not every system has the call.
void keepOwnDpiLayout(HWND dialog) {
    using Behaviour = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    // user32 is already loaded in a program with windows, and this call adds no reference, so
    // there is nothing to free.
    HMODULE user = GetModuleHandleW(L"user32.dll");
    if (user == nullptr) return;
    const auto set =
        reinterpret_cast<Behaviour>(reinterpret_cast<void (*)()>(GetProcAddress(user, "SetDialogDpiChangeBehavior")));
    if (set != nullptr) set(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

class ImportDialog;
// The dialog while it is up, for tests.
ImportDialog* shownDialog = nullptr;

// Lives for one run of the modal loop. It refers to the review and the interaction without owning
// them, so both must outlive it. Handlers work through dialog_, which is set when WM_INITDIALOG
// arrives, before the first control is made.
class ImportDialog final : public BaseWindow {
public:
    ImportDialog(HINSTANCE instance, window::ImportReview& review, window::UserInteraction& interaction)
        : BaseWindow(interaction), instance_(instance), review_(review), interaction_(interaction) {}
    ~ImportDialog() override {
        if (icons_ != nullptr) ImageList_Destroy(icons_);
    }

    // The failure that ended the dialog, if any.
    std::exception_ptr failure() const { return failure_; }
    int thumbnailsMade() const { return thumbnails_.made(); }
    HWND sideBySide() const { return sideBySide_; }

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Nothing crosses the dialog's message loop: a failure ends the dialog
    // and is raised again once the loop is left.
    LRESULT failed() override;
    void initialise();
    HWND control(DWORD exStyle, const wchar_t* windowClass, const std::wstring& text, DWORD style, int id);
    void applyDpi(UINT dpi);
    void placeOverOwner();
    void fill();
    void fitColumns();
    void fitLastColumn();
    void layout();
    INT_PTR notify(const NMHDR& header);
    // Draws a thumbnail column's cell from the thumbnails, made when first drawn.
    void drawThumbnail(const NMLVCUSTOMDRAW& draw);
    HIMAGELIST warningIcons(int rowHeight) const;

    HINSTANCE instance_;
    window::ImportReview& review_;
    window::UserInteraction& interaction_;
    // Holds two entries for a row, before and after, and is emptied when the plan or the DPI
    // changes.
    ThumbnailCache thumbnails_;
    HWND sideBySide_ = nullptr;
    HWND dialog_ = nullptr;
    HWND folder_ = nullptr;
    HWND plan_ = nullptr;
    HWND summary_ = nullptr;
    HWND keepFormat_ = nullptr;
    HWND apply_ = nullptr;
    HWND cancel_ = nullptr;
    UINT dpi_ = kDefaultDpi;
    FontHandle font_;
    HIMAGELIST icons_ = nullptr;
    // The width the last text column needs for its texts and header. fitColumns() measures it;
    // fitLastColumn() uses it as the lower limit on each resize without measuring all rows again.
    int lastColumnContent_ = 0;
    // True while fill() puts rows in. Without it, notify() would write the list's initial states
    // back to the review as if the user had chosen them, and would refuse the removal of boxes
    // from rows that cannot be applied.
    bool filling_ = false;
    // The first failure wins; later ones, raised while the dialog is going down, do not replace
    // it.
    std::exception_ptr failure_;
};

// Made without a size, as layout() places the controls. They are children of dialog_, so that must
// be set first. The order of the calls matters too, since the Tab key walks the controls in the
// order they were created.
HWND ImportDialog::control(DWORD exStyle, const wchar_t* windowClass, const std::wstring& text, DWORD style, int id) {
    HWND made = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (made == nullptr) throw LastErrorFailure("Cannot create the import dialog");
    return made;
}

// The order counts: applyDpi() sends the font to all six controls, so they must exist; the outer
// size needs the DPI it stores; centring needs the final size; and fill() comes last, when the
// columns it fits are there.
void ImportDialog::initialise() {
    keepOwnDpiLayout(dialog_);
    SetWindowTextW(dialog_, Widen(review_.caption()).c_str());
    folder_ = control(0, WC_STATICW, Widen(review_.folder()), SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, kFolderId);
    plan_ = control(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                    WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, kPlanId);
    ListView_SetExtendedListViewStyle(
        plan_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    int column = 0;
    for (const std::string_view title : window::text::kImportColumns) {
        // The header structure takes a pointer to writable text, hence a local copy instead of the
        // constant itself. The list view keeps its own copy, so this one may go at the end of the
        // round.
        std::wstring text = Widen(title);
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_SUBITEM;
        header.pszText = text.data();
        header.iSubItem = column;
        ListView_InsertColumn(plan_, column, &header);
        ++column;
    }
    // The column number runs on from the loop above, which gives these columns the numbers
    // kBeforeColumn and kAfterColumn.
    for (const std::string_view title : window::text::kImportThumbnailColumns) {
        std::wstring text = Widen(title);
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
        header.fmt = LVCFMT_CENTER;
        header.pszText = text.data();
        header.iSubItem = column;
        ListView_InsertColumn(plan_, column, &header);
        ++column;
    }
    // Shown in the form table's order.
    std::array<int, window::form::kImportColumnOrder.size()> order{};
    static_assert(order.size() == kAfterColumn + 1);
    // The array is indexed by position on screen and holds column numbers. Reordering changes the
    // display alone: sub-item numbers in notifications, texts and widths stay those the columns
    // were inserted with.
    for (size_t shown = 0; shown < order.size(); ++shown)
        order[shown] = static_cast<int>(window::form::kImportColumnOrder[shown]);
    ListView_SetColumnOrderArray(plan_, static_cast<int>(order.size()), order.data());
    summary_ = control(0, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, kSummaryId);
    keepFormat_ = control(0, WC_BUTTONW, Widen(window::text::kKeepFormat), WS_TABSTOP | BS_AUTOCHECKBOX, kKeepFormatId);
    // A mod pack's plan keeps the skin's formats: no choice to offer.
    if (!review_.offersFormatChoice()) ShowWindow(keepFormat_, SW_HIDE);
    // Enter applies, as Enter confirms in the window's other dialogs.
    apply_ = control(0, WC_BUTTONW, Widen(window::text::kApply), WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    cancel_ = control(0, WC_BUTTONW, Widen(window::text::kCancel), WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);

    applyDpi(DpiOf(dialog_));
    // The styles are read from the window itself, so the frame is reckoned for what it really has.
    // At 144 dpi the client area becomes 1080 x 630 pixels, and the frame is added to that.
    const SIZE size = WindowSizeForClient(Scaled(kClientWidth, dpi_), Scaled(kClientHeight, dpi_),
                                          static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_STYLE)),
                                          static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_EXSTYLE)), dpi_);
    SetWindowPos(dialog_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    placeOverOwner();
    fill();
    SetFocus(plan_);
}

// Renews everything measured in pixels, for the first layout and for each change of DPI. dpi_ is
// stored first because the functions called below read it.
void ImportDialog::applyDpi(UINT dpi) {
    dpi_ = dpi;
    font_.reset(CreateDialogFont(dpi_));
    for (HWND child : {folder_, plan_, summary_, keepFormat_, apply_, cancel_})
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

    // The rows are as high as the thumbnails; the warning icon sits in the
    // middle of its row's image.
    HIMAGELIST icons = warningIcons(Scaled(window::thumbnail::kImport.height + kThumbnailPadding, dpi_));
    // A report list takes its row height from the small image list, so this call is what makes the
    // rows tall enough for thumbnails. The list gets the new images before the old ones are
    // destroyed further down, and so never draws from a destroyed list.
    ListView_SetImageList(plan_, icons, LVSIL_SMALL);
    thumbnails_.reset(dpi_, window::thumbnail::kImport);
    for (const int column : {kBeforeColumn, kAfterColumn})
        ListView_SetColumnWidth(plan_, column, Scaled(window::thumbnail::kImport.width + 2 * kThumbnailPadding, dpi_));
    if (icons_ != nullptr) ImageList_Destroy(icons_);
    icons_ = icons;

    // The new font changes the text widths, so filled columns are measured again. On the first
    // call the list is still empty and fill() does the fitting.
    if (ListView_GetItemCount(plan_) > 0) fitColumns();
    layout();
    InvalidateRect(dialog_, nullptr, TRUE);
}

HIMAGELIST ImportDialog::warningIcons(int rowHeight) const {
    // The system's warning icon at the small icon size of this DPI.
    const int iconWidth = SystemMetricForDpi(SM_CXSMICON, dpi_);
    const int iconHeight = SystemMetricForDpi(SM_CYSMICON, dpi_);
    // The image must hold the whole icon, so the icon's height wins if the row is lower.
    const int height = std::max(iconHeight, rowHeight);
    HIMAGELIST icons = ImageList_Create(iconWidth, height, ILC_COLOR32, 1, 1);
    if (icons == nullptr) throw LastErrorFailure("Cannot create the import dialog");
    // The system's own icon (hinst null), at the size asked, not a shared copy.
    auto* warning = static_cast<HICON>(LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, iconWidth, iconHeight, 0));
    // Without the icon the empty image list is still returned, because its image height sets the
    // height of the rows.
    if (warning == nullptr) return icons;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = iconWidth;
    // A negative height makes the bitmap top-down, with the first row of pixels at the start of
    // its memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (image != nullptr && dc != nullptr) {
        // Transparent all round (alpha 0); the icon draws its own alpha.
        std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(iconWidth) * height, 0u);
        HGDIOBJ old = SelectObject(dc, image);
        // Centres the icon vertically: in an image 64 high, an icon of 16 starts at (64 - 16) / 2
        // = 24.
        DrawIconEx(dc, 0, (height - iconHeight) / 2, warning, iconWidth, iconHeight, 0, nullptr, DI_NORMAL);
        // GDI may hold drawing back in a batch; this makes sure the icon is in the bitmap's memory
        // before the image list reads it.
        GdiFlush();
        // The bitmap has to leave this device context before the image list uses it, as a bitmap
        // can be selected into just one at a time. ImageList_Add copies the pixels, so the bitmap
        // is deleted below.
        SelectObject(dc, old);
        ImageList_Add(icons, image, nullptr);
    }
    if (dc != nullptr) DeleteDC(dc);
    if (image != nullptr) DeleteObject(image);
    DestroyIcon(warning);
    return icons;
}

void ImportDialog::drawThumbnail(const NMLVCUSTOMDRAW& draw) {
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    const bool after = draw.iSubItem == kAfterColumn;
    RECT cell{};
    ListView_GetSubItemRect(plan_, row, draw.iSubItem, LVIR_BOUNDS, &cell);
    // The list's own drawing is skipped for these cells, so the background is painted here first.
    // It is also all that shows in a cell without a picture.
    FillRect(draw.nmcd.hdc, &cell, GetSysColorBrush(COLOR_WINDOW));
    const auto index = static_cast<size_t>(row);
    if (index >= review_.rows().size() || (after && !review_.rows()[index].hasFile)) return;
    // Kept by row and side: a plan of 1,500 rows draws only the rows in view.
    const int key = row * 2 + (after ? 1 : 0);
    // The key keeps the two sides of a row apart: row 7 uses 14 for before and 15 for after, and
    // row 8 goes on with 16.
    const int image = after ? thumbnails_.imageOf(key, review_.importedPicture(index), Mark::None)
                            : thumbnails_.imageOf(key, review_.storedPicture(index), Mark::None);
    // A negative index means there is no image to draw; the cell keeps its plain background.
    if (image < 0) return;
    const int width = Scaled(window::thumbnail::kImport.width, dpi_);
    const int height = Scaled(window::thumbnail::kImport.height, dpi_);
    ImageList_Draw(thumbnails_.imageList(), image, draw.nmcd.hdc, cell.left + (cell.right - cell.left - width) / 2,
                   cell.top + (cell.bottom - cell.top - height) / 2, ILD_NORMAL);
}

// Expects the dialog to have its final size. It is centred over the owner, or on the monitor's
// work area if there is no owner or the owner is hidden or minimised and so has no useful place.
void ImportDialog::placeOverOwner() {
    RECT own{};
    GetWindowRect(dialog_, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    HWND owner = GetWindow(dialog_, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog_, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT around = monitor.rcWork;
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
    int left = around.left + (around.right - around.left - width) / 2;
    int top = around.top + (around.bottom - around.top - height) / 2;
    // Whole on the monitor's work area where it fits.
    left = std::max<int>(monitor.rcWork.left, std::min(left, static_cast<int>(monitor.rcWork.right) - width));
    // The lower limit is applied last, so the top edge wins. In a work area from 0 to 1040, a
    // dialog 660 high starts at 380 at most; one 1200 high would get -160 and is put at 0, which
    // keeps its caption in view.
    top = std::max<int>(monitor.rcWork.top, std::min(top, static_cast<int>(monitor.rcWork.bottom) - height));
    SetWindowPos(dialog_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Rebuilds the list from the review, at the start and again when the format choice has made
// another plan. The rows are replaced as a whole, so the selection and scroll position are not
// carried over.
void ImportDialog::fill() {
    // Another plan: other files as stored.
    thumbnails_.clear();
    // The list's own notifications of the rows put in are not the user's.
    filling_ = true;
    // Redrawing is off while rows go in, or the list would repaint as each one arrives; it is
    // switched on again before the columns are fitted.
    SendMessageW(plan_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(plan_);
    const std::vector<window::ImportReview::Row>& rows = review_.rows();
    // Lets the list reserve memory for the rows in one go; it inserts none.
    ListView_SetItemCount(plan_, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const window::ImportReview::Row& row = rows[i];
        std::wstring picture = Widen(row.picture);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
        item.iItem = static_cast<int>(i);
        item.pszText = picture.data();
        // Rows that carry warnings, and refusals, are marked.
        item.iImage = row.marked ? 0 : I_IMAGENONE;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(stateImageOf(row));
        const int at = ListView_InsertItem(plan_, &item);
        if (at < 0) {
            filling_ = false;
            SendMessageW(plan_, WM_SETREDRAW, TRUE, 0);
            throw LastErrorFailure("Cannot fill the import dialog");
        }
        // A list with check boxes gives every new item an empty box: rows that
        // cannot be applied have none.
        ListView_SetItemState(plan_, at, INDEXTOSTATEIMAGEMASK(stateImageOf(row)), LVIS_STATEIMAGEMASK);
        // Sub-item 0 is the picture's text, set with the item itself; the other texts follow from
        // 1 in the order of the columns.
        int subItem = 1;
        for (const std::string* text : {&row.file, &row.action, &row.notes}) {
            std::wstring wide = Widen(*text);
            ListView_SetItemText(plan_, at, subItem, wide.data());
            ++subItem;
        }
    }
    SendMessageW(plan_, WM_SETREDRAW, TRUE, 0);
    filling_ = false;

    SetWindowTextW(summary_, Widen(review_.summary()).c_str());
    CheckDlgButton(dialog_, kKeepFormatId, review_.keepFormat() ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(apply_, review_.canApply() ? TRUE : FALSE);
    fitColumns();
    // The new summary may wrap to another number of lines, which moves the list's lower edge.
    layout();
    InvalidateRect(plan_, nullptr, TRUE);
}

void ImportDialog::fitColumns() {
    const int columns = kPlanColumns;
    // Each column as wide as its widest text or its header, whichever is wider.
    for (int column = 0; column < columns; ++column) {
        // The list view measures by resizing: the column is set to fit its contents and read back,
        // then set to fit its header and read back. With 180 for the contents and 60 for the
        // header, 180 is kept.
        ListView_SetColumnWidth(plan_, column, LVSCW_AUTOSIZE);
        const int content = ListView_GetColumnWidth(plan_, column);
        ListView_SetColumnWidth(plan_, column, LVSCW_AUTOSIZE_USEHEADER);
        const int header = ListView_GetColumnWidth(plan_, column);
        const int width = std::max(content, header);
        ListView_SetColumnWidth(plan_, column, width);
        if (column == columns - 1) lastColumnContent_ = width;
    }
    fitLastColumn();
}

void ImportDialog::fitLastColumn() {
    // The plan's last column takes the room left, as far as its texts need no more.
    const int columns = kPlanColumns;
    RECT client{};
    GetClientRect(plan_, &client);
    int used = 0;
    // Adds up all the other columns, the thumbnails' included, although they have higher numbers
    // than the one being fitted.
    for (int column = 0; column <= kAfterColumn; ++column)
        if (column != columns - 1) used += ListView_GetColumnWidth(plan_, column);
    // With 700 pixels in view, 500 used and texts that need 120, the column gets 200. With 640
    // used just 60 are left, so it keeps 120 and the list scrolls sideways.
    ListView_SetColumnWidth(plan_, columns - 1, std::max(lastColumnContent_, static_cast<int>(client.right) - used));
}

// Places the controls from the current client size, stored DPI and font; it runs on each resize,
// change of DPI and new plan. Sizes that could fall below zero in a small window are held at 0.
void ImportDialog::layout() {
    RECT client{};
    GetClientRect(dialog_, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int margin = Scaled(kMargin, dpi_);
    const int spacing = Scaled(kSpacing, dpi_);
    const int inner = std::max(0, width - 2 * margin);
    const int lineHeight = TextExtent(dialog_, font_.get(), L"Ag").cy;

    // From the bottom up: the buttons, the check box, the summary; the list takes the rest.
    const int buttonWidth = Scaled(kButtonWidth, dpi_);
    const int buttonHeight = Scaled(kButtonHeight, dpi_);
    const int buttonTop = height - margin - buttonHeight;
    MoveWindow(cancel_, width - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight, TRUE);
    // Counted from the right edge: at 96 dpi and a width of 720, Cancel starts at 634 and Apply at
    // 553, ending at 628 with the spacing of 6 between them.
    MoveWindow(apply_, width - margin - 2 * buttonWidth - spacing, buttonTop, buttonWidth, buttonHeight, TRUE);

    const SIZE keep = TextExtent(dialog_, font_.get(), Widen(window::text::kKeepFormat));
    const int keepHeight = std::max(static_cast<int>(keep.cy), Scaled(17, dpi_));
    const int keepTop = buttonTop - spacing - keepHeight;
    MoveWindow(keepFormat_, margin, keepTop, std::min<int>(inner, keep.cx + Scaled(kCheckBoxGap, dpi_)), keepHeight,
               TRUE);

    // The summary wraps; it takes as many lines as it needs, up to a quarter of the dialog.
    const std::wstring summary = Widen(review_.summary());
    // The width set here is where DrawTextW wraps; with DT_CALCRECT it draws nothing and moves the
    // bottom down to the height the lines need.
    RECT text{0, 0, inner, 0};
    HDC dc = GetDC(dialog_);
    HGDIOBJ old = SelectObject(dc, font_.get());
    DrawTextW(dc, summary.c_str(), static_cast<int>(summary.size()), &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(dialog_, dc);
    // std::clamp needs a lower limit no greater than the upper. In a dialog 40 high a quarter is
    // 10, which may be less than a line, so the upper limit is raised to one line. At a height of
    // 420 the summary may take 105.
    const int summaryHeight = std::clamp(static_cast<int>(text.bottom), lineHeight, std::max(lineHeight, height / 4));
    const int summaryTop = keepTop - spacing - summaryHeight;
    MoveWindow(summary_, margin, summaryTop, inner, summaryHeight, TRUE);

    MoveWindow(folder_, margin, margin, inner, lineHeight, TRUE);
    const int planTop = margin + lineHeight + spacing;
    MoveWindow(plan_, margin, planTop, inner, std::max(0, summaryTop - spacing - planTop), TRUE);
    // The list has a new width, so the room left for its last text column has changed.
    fitLastColumn();
}

// FALSE leaves a notification to its default handling; answer() is used where the list must
// receive a particular result. The rows are fetched anew for each call, because a new plan may
// replace them.
INT_PTR ImportDialog::notify(const NMHDR& header) {
    if (header.hwndFrom != plan_) return FALSE;
    const std::vector<window::ImportReview::Row>& rows = review_.rows();
    switch (header.code) {
    case LVN_ITEMCHANGING: {
        // A row that cannot be applied never gets a check box, whatever key or click asks for one.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (filling_ || !(change.uChanged & LVIF_STATE) || change.iItem < 0) return FALSE;
        // Selecting or focusing a row changes its state as well; the exclusive or keeps just
        // changes of the box. Going from unchecked to checked turns 0x1000 into 0x2000, which
        // differ within the mask.
        if (((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) == 0) return FALSE;
        const auto row = static_cast<size_t>(change.iItem);
        // For this notification TRUE refuses the change and FALSE lets it happen.
        return answer(dialog_, row < rows.size() && !rows[row].checkable ? TRUE : FALSE);
    }
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (filling_ || !(change.uChanged & LVIF_STATE) || change.iItem < 0) return FALSE;
        if (((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) == 0) return FALSE;
        // The image number lies in bits 12 to 15: 0x2000 shifted down by 12 is 2, kChecked.
        const UINT image = (change.uNewState & LVIS_STATEIMAGEMASK) >> 12;
        review_.setChecked(static_cast<size_t>(change.iItem), image == kChecked);
        return answer(dialog_, 0);
    }
    case NM_CUSTOMDRAW: {
        // Rows that cannot be applied read greyed, as disabled items do.
        auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header));
        // Each stage has to ask for the next: this answer brings a call for each row, and the
        // row's answer one for each cell. Without both, the thumbnail cells would never be offered
        // for drawing. The text colour is written into the list's own structure, which it reads
        // once the call returns.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return answer(dialog_, CDRF_NOTIFYITEMDRAW);
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const auto row = static_cast<size_t>(draw.nmcd.dwItemSpec);
            if (row < rows.size() && !rows[row].checkable) draw.clrText = GetSysColor(COLOR_GRAYTEXT);
            return answer(dialog_, CDRF_NOTIFYSUBITEMDRAW);
        }
        if (draw.nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
            if (draw.iSubItem == kBeforeColumn || draw.iSubItem == kAfterColumn) {
                drawThumbnail(draw);
                // Stops the list from drawing its own cell over the thumbnail.
                return answer(dialog_, CDRF_SKIPDEFAULT);
            }
            const auto row = static_cast<size_t>(draw.nmcd.dwItemSpec);
            if (row < rows.size() && !rows[row].checkable) draw.clrText = GetSysColor(COLOR_GRAYTEXT);
        }
        return answer(dialog_, CDRF_DODEFAULT);
    }
    case NM_DBLCLK: {
        // The row's file beside its stored form.
        const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
        // A double click beside the rows comes with row -1 and opens nothing.
        if (row >= 0 && static_cast<size_t>(row) < rows.size())
            sideBySide_ =
                ShowSideBySide(instance_, dialog_, review_.sideBySide(static_cast<size_t>(row)), interaction_);
        return answer(dialog_, 0);
    }
    default: return FALSE;
    }
}

LRESULT ImportDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Everything below initialise() works on dialog_, so it is set before that call.
        dialog_ = handle();
        initialise();
        return FALSE;  // the focus is set
    case WM_SIZE: layout(); return TRUE;
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = {Scaled(kMinimumWidth, dpi_), Scaled(kMinimumHeight, dpi_)};
        return TRUE;
    }
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        // The new DPI goes first, so that the layout caused by the resize below already uses the
        // new font and measures. The suggested rectangle keeps the window in place under the
        // pointer while it is dragged between monitors.
        applyDpi(LOWORD(wParam));
        SetWindowPos(dialog_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // Enter reaches here even while Apply is disabled.
            if (review_.canApply()) EndDialog(dialog_, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog_, IDCANCEL); return TRUE;
        case kKeepFormatId:
            if (HIWORD(wParam) == BN_CLICKED) {
                // Planning again and refilling the list run on this thread, so the wait cursor
                // stands until both are done.
                HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                // Plans again; a failure is the review's to show in the summary.
                review_.setKeepFormat(IsDlgButtonChecked(dialog_, kKeepFormatId) == BST_CHECKED);
                fill();
                SetCursor(previous);
            }
            return TRUE;
        default: return FALSE;
        }
    case WM_NOTIFY: return notify(*reinterpret_cast<const NMHDR*>(lParam));
    default: return FALSE;
    }
}

// Runs while the exception is being handled, so std::current_exception() has it. Ending with
// IDCANCEL makes sure a failed dialog never counts as confirmed; RunImportDialog() tells it from a
// real cancel by the stored failure.
LRESULT ImportDialog::failed() {
    if (!failure_) failure_ = std::current_exception();
    EndDialog(dialog_, IDCANCEL);
    return TRUE;
}

}  // namespace

bool RunImportDialog(HINSTANCE instance, HWND owner, window::ImportReview& review,
                     window::UserInteraction& interaction) {
    ImportDialog dialog(instance, review, interaction);
    shownDialog = &dialog;
    // Clears the pointer on every way out, exceptions included. Declared after the dialog, it is
    // destroyed before it, so shownDialog never points at an object that is gone.
    struct Forget {
        ~Forget() { shownDialog = nullptr; }
    } forget;
    const std::vector<WORD> layout = dialogTemplate();
    // Returns when EndDialog() has ended the modal loop, so the template and the dialog's object
    // may live on this stack. The pointer is converted to the base class first, because LPARAM
    // loses its type and the shared procedure belongs to BaseWindow.
    const INT_PTR result = DialogBoxIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(layout.data()), owner,
                                                   &BaseWindow::DialogProcedure,
                                                   reinterpret_cast<LPARAM>(static_cast<BaseWindow*>(&dialog)));
    // Looked at before the result, since a failure also ends the dialog with IDCANCEL and would
    // pass for the user's choice. A result of -1 means the dialog could not be created at all.
    if (dialog.failure()) std::rethrow_exception(dialog.failure());
    if (result == -1) throw LastErrorFailure("Cannot show the import dialog");
    return result == IDOK;
}

// These three answer for the dialog now running, and with nullptr or 0 when there is none.
HWND ImportDialogShown() { return shownDialog != nullptr ? shownDialog->handle() : nullptr; }
int ImportThumbnailsMade() { return shownDialog != nullptr ? shownDialog->thumbnailsMade() : 0; }
HWND ImportSideBySideShown() { return shownDialog != nullptr ? shownDialog->sideBySide() : nullptr; }

}  // namespace win32
