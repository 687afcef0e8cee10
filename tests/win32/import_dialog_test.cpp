// File > Import Folder's dialog in Win32: the plan's rows with their check
// boxes and warning marks, the folder and the summary, "Keep each picture's
// stored format" planning again, and Apply and Cancel, driven inside the
// dialog's own modal loop as the user drives it; the same dialog showing a
// mod pack's plan, reached through the main window's File menu.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base_window.h"
#include "import_dialog.h"
#include "recording_view.h"
#include "skin/failure.h"
#include "skin/import_plan.h"
#include "skin/skin_loader.h"
#include "support/scripted_dialogs.h"
#include "support/skin_builder.h"
#include "support/test_support.h"
#include "wide_text.h"
#include "win32_fixture.h"
#include "window/import_review.h"
#include "window/skin_manager.h"
#ifdef ZORM_MOD_PACKS
#include "skin_pack/mod_pack.h"
#include "skin_pack/pack_file.h"
#endif
#include "window_fixture.h"

namespace {

using DialogScript = std::function<void(HWND dialog)>;

// Timer procedures take no context: the one script waiting for its dialog.
DialogScript pendingScript;
// The dialog the current script plays in, which giveUp() ends if it is still open. Null before the
// dialog is found and after the run.
HWND scriptedDialog = nullptr;
// Tick count at the start of the run. Subtracting unsigned values stays right when the counter
// wraps: from 0xFFFFFFF0 to 0x10 gives 0x20, or 32 ms.
DWORD scriptStarted = 0;
// In milliseconds. It limits the wait for the dialog to appear and, counted anew, the time it may
// stay open after the script.
constexpr DWORD kPatience = 10000;

// Finds the dialog by its caption among this thread's top-level windows, or returns null while
// there is none. A changed caption in the program has to be changed here too, or the scripts will
// never start.
HWND importDialogOfThisThread() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            // Import Folder's, or the same dialog showing a mod pack's plan.
            const std::wstring caption = title;
            // An invisible dialog is skipped, so the script does not start on one that is still
            // being built.
            if (!IsWindowVisible(window) || (caption != L"Import Folder" && caption != L"Apply Mod Pack")) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Without this, a script that fails to close the dialog would leave the test stuck in the modal
// loop. It records a failure and ends the dialog as cancelled.
void CALLBACK giveUp(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer repeats until it is killed, so it is stopped before anything else.
    KillTimer(nullptr, timer);
    if (scriptedDialog != nullptr && IsWindowVisible(scriptedDialog)) {
        ADD_FAILURE() << "the script left the dialog open";
        EndDialog(scriptedDialog, IDCANCEL);
    }
}

// The dialog's modal loop blocks the test's thread but still dispatches timers, and that is how
// the script gets to run on the same thread, inside RunImportDialog. Until the dialog is found,
// each tick returns and the next one looks again.
void CALLBACK playScript(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = importDialogOfThisThread();
    if (dialog == nullptr) {
        if (GetTickCount() - scriptStarted < kPatience) return;
        KillTimer(nullptr, timer);
        ADD_FAILURE() << "no import dialog came up";
        return;
    }
    // Stopped before the script runs, because a message loop started during the script could
    // otherwise deliver another tick and enter this procedure again.
    KillTimer(nullptr, timer);
    scriptedDialog = dialog;
    // Taken out of the global before it is called, so it cannot be played twice. A moved-from
    // std::function has an unspecified value, hence the explicit null after it.
    DialogScript script = std::move(pendingScript);
    pendingScript = nullptr;
    script(dialog);
    // A script that only posts keystrokes leaves the loop to end the dialog.
    SetTimer(nullptr, 0, kPatience, &giveUp);
}

// Runs the dialog modally; script plays the user's part once it is up.
bool runDialog(HWND owner, window::ImportReview& review, DialogScript script) {
    // The globals are set before the timer starts, since playScript() reads them. The script may
    // capture the caller's locals by reference, because it runs while this function is still
    // waiting for the dialog.
    pendingScript = std::move(script);
    scriptedDialog = nullptr;
    scriptStarted = GetTickCount();
    // A timer without a window gets its id from the system and posts to the thread's queue, so
    // whichever loop the thread is running serves it, the dialog's included.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &playScript);
    testsupport::ScriptedDialogs interaction;  // the side-by-side windows' failures
    const bool applied = win32::RunImportDialog(GetModuleHandleW(nullptr), owner, review, interaction);
    EXPECT_TRUE(interaction.failures().empty());
    // Needed when the dialog returned before a tick had found it. Otherwise playScript() has
    // already stopped the timer and this call changes nothing.
    KillTimer(nullptr, timer);
    scriptedDialog = nullptr;
    return applied;
}

// What the dialog shows.
HWND planList(HWND dialog) { return FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr); }
// Looks among the dialog's direct children for a button with exactly this text, and returns null
// if there is none.
HWND button(HWND dialog, const wchar_t* text) { return FindWindowExW(dialog, nullptr, WC_BUTTONW, text); }
HWND applyButton(HWND dialog) { return button(dialog, L"Apply"); }
HWND cancelButton(HWND dialog) { return button(dialog, L"Cancel"); }
// A check box is a window of the Button class as well, so the same search finds it.
HWND keepFormatBox(HWND dialog) { return button(dialog, L"Keep each picture's stored format"); }

// Each search goes on from the child found last, so the texts come in the order of the dialog's
// children. Tests rely on it: the folder comes first and the summary last.
std::vector<std::string> staticTexts(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND child = FindWindowExW(dialog, nullptr, WC_STATICW, nullptr); child != nullptr;
         child = FindWindowExW(dialog, child, WC_STATICW, nullptr)) {
        wchar_t text[1024] = {};
        GetWindowTextW(child, text, 1024);
        texts.push_back(win32::Narrow(text));
    }
    return texts;
}

// Text beyond 511 characters would be cut off by the buffer, which also holds the closing zero.
std::string cell(HWND list, int row, int column) {
    wchar_t text[512] = {};
    ListView_GetItemText(list, row, column, text, 512);
    return win32::Narrow(text);
}

std::vector<std::string> headers(HWND list) {
    std::vector<std::string> found;
    HWND header = ListView_GetHeader(list);
    for (int column = 0; column < Header_GetItemCount(header); ++column) {
        wchar_t text[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        // The header copies the text into this buffer, so the buffer and its size must both be set
        // before the call.
        item.pszText = text;
        item.cchTextMax = 64;
        Header_GetItem(header, column, &item);
        found.push_back(win32::Narrow(text));
    }
    return found;
}

// The rows as the user reads them: every cell, the check box and the mark.
struct ShownRow {
    // The first four columns: Picture, File, Action and Warnings. Before and After hold thumbnails
    // and are not read as text.
    std::vector<std::string> cells;
    int checkBox;  // 0: none, 1: unchecked, 2: checked
    bool marked;   // the warning icon
    // Lets a test compare the whole list of rows in one expectation.
    friend bool operator==(const ShownRow&, const ShownRow&) = default;
};

// GoogleTest prints a row through this when a comparison fails. It is found by the argument's
// type, so it has to stay in the same namespace as ShownRow.
void PrintTo(const ShownRow& row, std::ostream* out) {
    *out << "{";
    for (const std::string& text : row.cells) *out << "\"" << text << "\" ";
    *out << "box " << row.checkBox << (row.marked ? " marked}" : "}");
}

// Reads the rows back from the control and not from the review, so a difference between the two
// shows up. The check box is the state image's number, kept in bits 12 to 15 of the item's state:
// a checked row has 0x2000, and shifted right by 12 that is 2. A row without a box has 0.
std::vector<ShownRow> shownRows(HWND list) {
    std::vector<ShownRow> rows;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        LVITEMW item{};
        // Asks for the image index only. A row without the warning icon has a negative index,
        // which is why marked tests for 0 or more.
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ListView_GetItem(list, &item);
        rows.push_back({.cells = {cell(list, row, 0), cell(list, row, 1), cell(list, row, 2), cell(list, row, 3)},
                        .checkBox = static_cast<int>(ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK) >> 12),
                        .marked = item.iImage >= 0});
    }
    return rows;
}

int fontHeight(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfHeight;
}

// Sent, so the dialog has handled the click by the time this returns and the next line can check
// the result.
void click(HWND control) { SendMessageW(control, BM_CLICK, 0, 0); }

// The user presses a key in the dialog, through its message loop.
void press(HWND dialog, WPARAM key) { PostMessageW(planList(dialog), WM_KEYDOWN, key, 0); }

// A plan of five pictures made by hand: one of each kind of row. Keeping the
// stored format warns about Img-2's format; storing the files' own does not.
class PlanImportDialogTest : public ::testing::Test {
protected:
    // A real, visible and enabled window, so that a test can see it disabled while the dialog is
    // up and enabled afterwards. The ready-made static class saves registering one.
    PlanImportDialogTest() {
        owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~PlanImportDialogTest() override { DestroyWindow(owner); }

    // Stands in for the planner and is called each time the review plans. The call is recorded
    // before the possible throw, so failed plans count too. Indexes start at 0 while the dialog's
    // names start at 1: index 1 is shown as Img-2.
    skin::ImportPlan plan(bool keepFormat) {
        ++plans;
        planned.push_back(keepFormat);
        if (!keepFormat && failWithoutKeep) throw skin::cannotOpen(folder);
        skin::ImportPlan made;
        made.folder = folder;
        made.keepFormat = keepFormat;
        made.pictureCount = 5;
        auto row = [this](size_t index, const std::string& file, skin::ImportAction action) {
            skin::ImportRow entry;
            entry.index = index;
            // An empty name has to stay empty. Joined to the folder it would become a path, and
            // the row would no longer be one without a file.
            entry.file = file.empty() ? std::string() : dir.file(file);
            entry.action = action;
            return entry;
        };
        made.rows.push_back(row(0, "Img-1.bmp", skin::ImportAction::Replace));
        made.rows.push_back(row(1, "Img-2.png", skin::ImportAction::Replace));
        // The warning goes to the row added last, so this has to stay between Img-2 and Img-3.
        if (keepFormat)
            made.rows.back().warnings.push_back({skin::ImportWarning::Format, "stored as 8 bits per pixel"});
        made.rows.push_back(row(2, "Img-3.bmp", skin::ImportAction::Unchanged));
        made.rows.push_back(row(3, "Img-4.bmp", skin::ImportAction::Refused));
        // Belongs to Img-4, the row just added. The dialog shows a refused row's reason in the
        // Warnings column.
        made.rows.back().reason = "Bitmap image is not valid";
        made.rows.push_back(row(4, "", skin::ImportAction::NoFile));
        made.ignored.push_back({"notes.txt", "not a picture's name", ""});
        return made;
    }
    // The review calls back into this fixture for every plan, so it must not outlive the fixture.
    window::ImportReview review() {
        return window::ImportReview(folder, [this](bool keepFormat) { return plan(keepFormat); });
    }

    testsupport::TempDir dir;
    // Built from dir, so dir has to be declared before it.
    std::string folder = dir.file("edited");
    HWND owner = nullptr;
    int plans = 0;
    // The keepFormat value of each call in order. {true, false} means the plan at the start and
    // one more after the box was cleared.
    std::vector<bool> planned;
    bool failWithoutKeep = false;
};

TEST_F(PlanImportDialogTest, showsThePlanModallyOverItsOwner) {
    window::ImportReview shown = review();
    bool ran = false;
    const bool applied = runDialog(owner, shown, [&](HWND dialog) {
        ran = true;
        EXPECT_NE(win32::BaseWindow::Of(dialog), nullptr) << "served by the program's one procedure";
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        HWND list = planList(dialog);
        // An ASSERT leaves only the script, before its click on Cancel. giveUp() then closes the
        // dialog.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(headers(list),
                  (std::vector<std::string>{"Picture", "File", "Action", "Warnings", "Before", "After"}));
        // One row for each action. The rows to replace start checked, and the unchanged one has a
        // box but starts unchecked. The refused row and the one without a file have no box. The
        // mark goes with a warning or a refusal, so Img-5 has none although it cannot be applied
        // either.
        const std::vector<ShownRow> expected = {
            {{"Img-1", "Img-1.bmp", "replace", ""}, 2, false},
            {{"Img-2", "Img-2.png", "replace", "stored as 8 bits per pixel"}, 2, true},
            {{"Img-3", "Img-3.bmp", "unchanged", ""}, 1, false},
            {{"Img-4", "Img-4.bmp", "refused", "Bitmap image is not valid"}, 0, true},
            {{"Img-5", "", "no file", ""}, 0, false},
        };
        EXPECT_EQ(shownRows(list), expected);
        // The counts add up to the plan's five pictures: 2 + 1 + 1 + 1. The ignored file is no
        // picture of the skin and is listed apart.
        EXPECT_EQ(staticTexts(dialog),
                  (std::vector<std::string>{folder,
                                            "2 to replace, 1 unchanged, 1 refused, 1 without a file. Ignored: "
                                            "notes.txt (not a picture's name)"}));
        EXPECT_EQ(SendMessageW(keepFormatBox(dialog), BM_GETCHECK, 0, 0), BST_CHECKED);
        HWND apply = applyButton(dialog);
        ASSERT_NE(apply, nullptr);
        EXPECT_TRUE(IsWindowEnabled(apply));
        EXPECT_EQ(GetWindowLongPtrW(apply, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        // The main window's dialog font, at the dialog's DPI.
        const int dpi = static_cast<int>(GetDpiForWindow(dialog));
        // The height is -11 at 96 DPI and grows with the DPI, rounded: at 120 it is -11 * 120 / 96
        // = -13.75, so -14.
        for (HWND control : {list, apply, keepFormatBox(dialog)}) EXPECT_EQ(fontHeight(control), MulDiv(-11, dpi, 96));
        click(cancelButton(dialog));
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(applied);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Opening and cancelling the dialog must not plan a second time.
    EXPECT_EQ(plans, 1);
}

TEST_F(PlanImportDialogTest, checkBoxesChooseTheRowsApplied) {
    window::ImportReview shown = review();
    const bool applied = runDialog(owner, shown, [&](HWND dialog) {
        HWND list = planList(dialog);
        // The plan starts with rows 0 and 1 chosen. Clearing 0 and checking 2 leaves 1 and 2, so
        // an unchanged picture can still be picked by hand.
        ListView_SetCheckState(list, 0, FALSE);
        ListView_SetCheckState(list, 2, TRUE);
        EXPECT_EQ(shown.chosenRows(), (std::vector<size_t>{1, 2}));
        // Rows that cannot be applied get no check box, by any means.
        ListView_SetCheckState(list, 3, TRUE);
        // The list applies Space to the focused row, so row 4 gets the focus before the key's
        // three messages are sent.
        ListView_SetItemState(list, 4, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageW(list, WM_CHAR, L' ', 0);
        SendMessageW(list, WM_KEYUP, VK_SPACE, 0);
        // A state image of 0 means no box at all, whereas an unchecked box would be 1.
        EXPECT_EQ(ListView_GetItemState(list, 3, LVIS_STATEIMAGEMASK), 0u);
        EXPECT_EQ(ListView_GetItemState(list, 4, LVIS_STATEIMAGEMASK), 0u);
        EXPECT_EQ(shown.chosenRows(), (std::vector<size_t>{1, 2}));
        click(applyButton(dialog));
    });
    EXPECT_TRUE(applied);
    // Asked once more after the dialog is gone, since whoever applies the import reads the choice
    // from the review then.
    EXPECT_EQ(shown.chosenRows(), (std::vector<size_t>{1, 2}));
}

TEST_F(PlanImportDialogTest, keepFormatPlansAgainAndShowsTheNewPlan) {
    window::ImportReview shown = review();
    const bool applied = runDialog(owner, shown, [&](HWND dialog) {
        HWND list = planList(dialog);
        // Cleared so that the new plan can be seen to replace the choice: after planning again row
        // 0 is checked once more and the chosen rows are 0 and 1.
        ListView_SetCheckState(list, 0, FALSE);
        click(keepFormatBox(dialog));
        EXPECT_EQ(planned, (std::vector<bool>{true, false}));
        EXPECT_FALSE(shown.keepFormat());
        EXPECT_EQ(SendMessageW(keepFormatBox(dialog), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // The new plan's rows: Img-2 carries no warning, and the choices are the new plan's.
        const std::vector<ShownRow> rows = shownRows(list);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[1], (ShownRow{{"Img-2", "Img-2.png", "replace", ""}, 2, false}));
        EXPECT_EQ(rows[0].checkBox, 2);
        EXPECT_EQ(rows[3].checkBox, 0);
        EXPECT_TRUE(rows[3].marked);
        EXPECT_EQ(shown.chosenRows(), (std::vector<size_t>{0, 1}));
        // And back.
        click(keepFormatBox(dialog));
        EXPECT_TRUE(shown.keepFormat());
        EXPECT_TRUE(shownRows(list)[1].marked);
        click(applyButton(dialog));
    });
    EXPECT_TRUE(applied);
    // Three plans, one for the opening and one for each click on the box. Apply adds none.
    EXPECT_EQ(planned, (std::vector<bool>{true, false, true}));
}

TEST_F(PlanImportDialogTest, aPlanThatFailsLeavesNothingToApply) {
    // The first plan keeps the format and succeeds, so the dialog opens as usual. The failure
    // comes when the box is cleared.
    failWithoutKeep = true;
    window::ImportReview shown = review();
    const bool applied = runDialog(owner, shown, [&](HWND dialog) {
        click(keepFormatBox(dialog));
        EXPECT_EQ(ListView_GetItemCount(planList(dialog)), 0);
        // The summary, the last of the static texts, carries the failure's message in place of the
        // counts.
        EXPECT_EQ(staticTexts(dialog).back(), "Cannot open file " + folder);
        EXPECT_FALSE(IsWindowEnabled(applyButton(dialog)));
        // Enter does not apply what cannot be applied.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(IsWindowVisible(dialog));
        // Planning again with the format kept makes it applicable again.
        click(keepFormatBox(dialog));
        EXPECT_TRUE(IsWindowEnabled(applyButton(dialog)));
        EXPECT_EQ(ListView_GetItemCount(planList(dialog)), 5);
        click(cancelButton(dialog));
    });
    EXPECT_FALSE(applied);
}

// key is used with WM_KEYDOWN only; the close box sends no key. applied is the result the dialog
// must return.
struct KeyCase {
    const char* name;
    UINT message;
    WPARAM key;
    bool applied;
};

class ImportDialogKeyTest : public PlanImportDialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ImportDialogKeyTest, endsTheDialog) {
    window::ImportReview shown = review();
    const KeyCase& key = GetParam();
    const bool applied = runDialog(owner, shown, [&](HWND dialog) {
        // Posted, so the key passes through the dialog's message loop, which turns Enter into OK
        // and Escape into Cancel. The script returns while the dialog is still open, and the loop
        // then ends it.
        if (key.message == WM_KEYDOWN) press(dialog, key.key);
        else PostMessageW(dialog, key.message, 0, 0);
    });
    EXPECT_EQ(applied, key.applied);
}

INSTANTIATE_TEST_SUITE_P(Keys, ImportDialogKeyTest,
                         ::testing::Values(KeyCase{"EnterApplies", WM_KEYDOWN, VK_RETURN, true},
                                           KeyCase{"EscapeCancels", WM_KEYDOWN, VK_ESCAPE, false},
                                           KeyCase{"TheCloseBoxCancels", WM_CLOSE, 0, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST_F(PlanImportDialogTest, followsADpiChange) {
    window::ImportReview shown = review();
    runDialog(owner, shown, [&](HWND dialog) {
        // WM_DPICHANGED carries the window's proposed new place in lParam and the new DPI in both
        // halves of wParam. 192 is twice 96, so a font height of -11 becomes -22.
        RECT suggested{0, 0, 1500, 900};
        SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
        HWND list = planList(dialog);
        EXPECT_EQ(fontHeight(list), -22);
        EXPECT_EQ(fontHeight(applyButton(dialog)), -22);
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(ListView_GetImageList(list, LVSIL_SMALL), &width, &height);
        // The small icon's size is asked for at 192 DPI explicitly, because the test's own system
        // may run at another.
        EXPECT_EQ(width, GetSystemMetricsForDpi(SM_CXSMICON, 192));
        RECT apply{};
        GetWindowRect(applyButton(dialog), &apply);
        // 150 x 46 at 192 DPI is 75 x 23 at 96.
        EXPECT_EQ(apply.right - apply.left, 150);
        EXPECT_EQ(apply.bottom - apply.top, 46);
        // The rows are as they were.
        EXPECT_EQ(ListView_GetItemCount(list), 5);
        EXPECT_TRUE(shownRows(list)[1].marked);
        click(cancelButton(dialog));
    });
}

// The whole command: File > Import Folder through the dialog changes the skin.
TEST(ImportDialogCommandTest, applyReplacesTheCheckedPictures) {
    testsupport::TempDir dir;
    windowtest::RecordingView view;
    testsupport::ScriptedDialogs ui;
    window::SkinManager manager(view, ui);
    manager.FormCreate();
    const std::string skinPath = dir.file("night.gcf");
    // Three pictures of the same size, so the edited 4 x 4 file fits each of them and its name
    // alone decides which one is replaced.
    testsupport::writeFile(skinPath, windowtest::SkinOfSizes({{4, 4}, {4, 4}, {4, 4}}).bytes);
    ui.fileAnswers.push_back(skinPath);
    manager.Open1Click();
    const std::string folder = dir.file("edited");
    CreateDirectoryW(win32::Widen(folder).c_str(), nullptr);
    const std::vector<unsigned char> edited = windowtest::Bmp24(4, 4, 99);
    testsupport::writeFile(folder + "\\Img-2.bmp", edited);
    ui.folderAnswers.push_back(folder);
    ui.importScript = [&](window::ImportReview& review) {
        // There is no main window here, since the manager works on a recording view, so the dialog
        // runs without an owner.
        return runDialog(nullptr, review, [&](HWND dialog) {
            // Row 1 is Img-2, the only picture with a file in the folder. The others keep their
            // rows, so the row number still matches the picture.
            EXPECT_EQ(cell(planList(dialog), 1, 2), "replace");
            click(applyButton(dialog));
        });
    };
    manager.ImportFolderClick();
    EXPECT_TRUE(ui.failures().empty());
    const std::vector<skin::PictureEntry>& entries = manager.document().entries();
    EXPECT_FALSE(entries[0].replaced);
    EXPECT_TRUE(entries[1].replaced);
    // Compared as 32-bit pixels, because the file has 24 bits per pixel and the picture may be
    // stored in another format.
    EXPECT_EQ(entries[1].picture.toRgb32(), skin::Bitmap::decode(edited).toRgb32());
    EXPECT_FALSE(entries[2].replaced);
}

#ifdef ZORM_MOD_PACKS
// File > Apply Mod Pack... and Make Mod Pack... chosen in the Win32 window's
// menu: the pack's plan in this dialog under its own caption, without the
// format choice, the checked row replaced as one step; the open skin packed.
class ModPackWindowTest : public win32test::MainWindowTest {
protected:
    // Three 4 x 4 pictures of the given seeds, written to name.
    std::string skinFile(const std::string& name, std::initializer_list<int> seeds) {
        // The seed decides the pixels, so {1, 2, 3} and {1, 9, 3} give two skins that differ in
        // the second picture alone.
        testsupport::SkinBuilder builder;
        for (const int seed : seeds)
            builder.addPicture({.width = 4, .height = 4, .seed = static_cast<unsigned char>(seed)});
        const std::string path = dir.file(name);
        testsupport::writeFile(path, builder.build().bytes);
        return path;
    }
    static skin::SkinDocument loaded(const std::string& path) {
        skin::SkinDocument doc;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded) << path;
        return doc;
    }
};

TEST_F(ModPackWindowTest, applyShowsThePacksPlanAndReplacesTheCheckedRowAsOneStep) {
    const std::string base = skinFile("base.gcf", {1, 2, 3});
    const std::string edited = skinFile("edited.gcf", {1, 9, 3});
    const std::string pack = dir.file("mine.gcfmod");
    // The pack is made from the difference between the two skins, so it holds one picture, Img-2.
    skin::pack::WritePack(skin::pack::MakePack(loaded(base), loaded(edited)), pack);
    ui.fileAnswers.push_back(base);
    menu("Open1");
    ASSERT_TRUE(fileItemEnabled("ApplyModPack1"));

    ui.fileAnswers.push_back(pack);
    std::string caption;
    // Starts as true, so the later check fails if the dialog never came up.
    bool formatChoiceShown = true;
    std::vector<std::string> actions;
    ui.importScript = [&](::window::ImportReview& review) {
        return runDialog(window(), review, [&](HWND dialog) {
            caption = win32test::TextOf(dialog);
            formatChoiceShown = IsWindowVisible(keepFormatBox(dialog)) != FALSE;
            for (int row = 0; row < ListView_GetItemCount(planList(dialog)); ++row)
                actions.push_back(cell(planList(dialog), row, 2));
            ::click(applyButton(dialog));
        });
    };
    menu("ApplyModPack1");
    EXPECT_TRUE(ui.failures().empty());
    EXPECT_EQ(caption, "Apply Mod Pack");
    EXPECT_FALSE(formatChoiceShown);
    // A single row, unlike a folder's plan, which lists every picture of the skin: the unchanged
    // pictures are not in the pack.
    EXPECT_EQ(actions, (std::vector<std::string>{"carry"}));
    const std::vector<skin::PictureEntry>& entries = form->manager().document().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].replaced);
    EXPECT_TRUE(entries[1].replaced);
    EXPECT_EQ(entries[1].picture.toRgb32(), loaded(edited).entries()[1].picture.toRgb32());
    EXPECT_FALSE(entries[2].replaced);

    // One step: Undo takes it back whole.
    ASSERT_TRUE(editItemEnabled("Undo1"));
    // Undo is enabled before this and disabled after it, so the whole import was one step and
    // nothing else was left to take back.
    menu("Undo1");
    EXPECT_FALSE(form->manager().document().entries()[1].replaced);
    EXPECT_FALSE(editItemEnabled("Undo1"));
}

TEST_F(ModPackWindowTest, makePacksTheOpenSkinAgainstTheChosenBase) {
    const std::string base = skinFile("base.gcf", {1, 2, 3});
    const std::string edited = skinFile("edited.gcf", {1, 9, 3});
    const std::string pack = dir.file("mine.gcfmod");
    ui.fileAnswers.push_back(edited);
    menu("Open1");
    // Drops the box from opening, so that the last box checked below has to come from the packing.
    ui.forgetBoxes();
    ASSERT_TRUE(fileItemEnabled("MakeModPack1"));
    // Two file questions follow and take their answers in this order: first the base to compare
    // with, then the pack to write.
    ui.fileAnswers.push_back(base);
    ui.fileAnswers.push_back(pack);
    menu("MakeModPack1");
    EXPECT_TRUE(ui.failures().empty());
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "1 picture was packed in file: " + pack);
    // The file must match, byte for byte, a pack made directly from the same two skins, so the
    // menu's way and the library's give the same result.
    EXPECT_EQ(testsupport::readFile(pack),
              skin::pack::PackBytes(skin::pack::MakePack(loaded(base), loaded(edited)), pack));
}
#endif

}  // namespace
