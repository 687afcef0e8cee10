// The system's dialogs and boxes behind Win32UserInteraction, answered by a
// watcher on another thread as a user would: the boxes' captions, texts,
// buttons, icons and owners, the failure box disabling the program's
// windows, and the file dialogs' options (a typed name of a missing file is
// taken, an existing file is replaced without a question, the chosen type is
// reported).

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "user_interaction.h"
#include "wide_text.h"
#include "win32_fixture.h"

namespace win32test {
namespace {

using namespace std::chrono_literals;

// What a box or dialog showed when the watcher found it.
struct Seen {
    std::string caption;
    std::vector<std::string> texts;    // its static texts
    std::vector<std::string> buttons;  // its push buttons' captions
    bool icon = false;                 // an icon is shown
    // Stays null when the box has no icon. Otherwise it is the handle the static control returned,
    // so it can be compared with a shared system icon.
    HICON iconShown = nullptr;         // which
    HWND owner = nullptr;
    // Starts as true so that a test expecting a disabled window fails when no box was read,
    // instead of passing on the default.
    bool mainEnabled = true;  // the main window was enabled while it was up
};

// Waits on another thread for a dialog of the test's thread to appear, reads
// it, and lets answer act on it (as a user would: type, choose, click).
class Watcher {
public:
    // Build the watcher before the call that shows the box, and on the same thread: that call
    // blocks until the box is answered, and the id taken here says whose windows are searched. The
    // worker starts in the body, once the members it reads are set up.
    Watcher(HWND mainWindow, std::function<void(HWND)> answer)
        : main_(mainWindow), thread_(GetCurrentThreadId()), answer_(std::move(answer)) {
        worker_ = std::thread([this] { watch(); });
    }
    // Ends the polling if no dialog came and waits for the worker. Destroying a std::thread that
    // is still joinable would terminate the program.
    ~Watcher() {
        stop_ = true;
        worker_.join();
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Call this after the box has closed. Called sooner, it would stop the search before the
    // dialog is found. The join comes before the read because seen_ is a plain struct the worker
    // writes without a lock.
    Seen seen() {
        stop_ = true;
        worker_.join();
        // A joined thread cannot be joined again, so an empty one takes its place for the
        // destructor, or a second call, to join.
        worker_ = std::thread([] {});
        return seen_;
    }
    // Set before the answer is given, so it already holds true when a box closed by that answer
    // returns to the test, even without a call to seen().
    bool found() const { return found_; }

private:
    // Called for each descendant window of the dialog. Hidden ones are passed over, since a user
    // would not see them, and TRUE keeps the enumeration going to the end. Texts and buttons are
    // gathered in enumeration order, which the tests compare as it is.
    static BOOL CALLBACK collect(HWND child, LPARAM data) {
        auto& seen = *reinterpret_cast<Seen*>(data);
        if (!IsWindowVisible(child)) return TRUE;
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        // Window class names do not depend on case, so the comparison ignores it.
        if (lstrcmpiW(name, L"Static") == 0) {
            // The static's type is a number in the low bits of the style, not a set of flags.
            // SS_ICON is 3, so a plain bit test would also match SS_CENTER (1) and SS_RIGHT (2).
            if ((style & SS_TYPEMASK) == SS_ICON) {
                // Sent across threads: the call waits until the test's thread answers it, which it
                // can do because it is running the box's own message loop.
                const auto shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                seen.icon = seen.icon || shown != nullptr;
                if (shown) seen.iconShown = shown;
            } else if (GetWindowTextLengthW(child) > 0) {
                seen.texts.push_back(TextOf(child));
            }
        } else if (lstrcmpiW(name, L"Button") == 0) {
            seen.buttons.push_back(TextOf(child));
        }
        return TRUE;
    }

    // Returns the first visible window of class #32770, the system's class for dialogs and message
    // boxes, or null when the thread shows none. Invisible ones are skipped, as a dialog exists
    // for a while before it is shown.
    static HWND dialogOf(DWORD thread) {
        HWND found = nullptr;
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM data) -> BOOL {
                wchar_t name[16] = {};
                GetClassNameW(window, name, 16);
                if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0) {
                    *reinterpret_cast<HWND*>(data) = window;
                    // FALSE stops the enumeration, so a later match cannot overwrite this one.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Looks every 20 ms until a dialog appears, the test stops it or 20 seconds pass. Everything
    // is read before answer_ runs, because the answer usually closes the dialog and its windows
    // would be gone. One watcher serves one dialog. Without a dialog, found_ stays false and seen_
    // keeps its defaults.
    void watch() {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            if (const HWND dialog = dialogOf(thread_)) {
                std::this_thread::sleep_for(100ms);  // let it finish its first layout
                seen_.caption = TextOf(dialog);
                seen_.owner = GetWindow(dialog, GW_OWNER);
                seen_.mainEnabled = IsWindowEnabled(main_) != FALSE;
                EnumChildWindows(dialog, &Watcher::collect, reinterpret_cast<LPARAM>(&seen_));
                found_ = true;
                answer_(dialog);
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    HWND main_;
    DWORD thread_;
    std::function<void(HWND)> answer_;
    // Written on one thread while the other may read it, hence atomic, as is found_. seen_ relies
    // on the join in seen() instead.
    std::atomic<bool> stop_{false};
    std::atomic<bool> found_{false};
    Seen seen_;
    std::thread worker_;
};

// Posted, not sent, so the watcher's thread need not wait while the dialog closes; the dialog's
// own loop picks the command up. BN_CLICKED is 0, so the packed value is just the button's id, for
// example 6 for IDYES.
void pressButton(HWND dialog, int button) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

// Types name into a file dialog's name box, leaves the type at typeIndex
// (from 0) and presses its OK button.
void chooseFile(HWND dialog, const std::string& name, int typeIndex = 0) {
    const HWND types = GetDlgItem(dialog, cmb1);
    // Index 0 leaves the type the dialog itself selected, with no notification at all.
    if (typeIndex > 0 && types != nullptr) {
        // CB_SETCURSEL changes the selection without telling the parent, so the dialog would not
        // notice the new type if the notifications below were not sent too.
        SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(typeIndex), 0);
        // As the list's closing after a choice reports it.
        for (const int notification : {CBN_SELCHANGE, CBN_SELENDOK})
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, notification), reinterpret_cast<LPARAM>(types));
    }
    // The name box is a combo box in some forms of the file dialog and a plain edit in others, so
    // the second id is tried when the first is absent.
    HWND nameBox = GetDlgItem(dialog, cmb13);
    if (nameBox == nullptr) nameBox = GetDlgItem(dialog, edt1);
    // Setting the text finishes before OK is posted, so the dialog cannot read the old name.
    SetWindowTextW(nameBox, win32::Widen(name).c_str());
    pressButton(dialog, IDOK);
}

// Shows real system dialogs owned by the fixture's window, where the other window tests take
// scripted answers from ui. Each call on dialogs blocks, so each needs a Watcher made beforehand.
class DialogsTest : public MainWindowTest {
protected:
    DialogsTest() : dialogs(GetModuleHandleW(nullptr)) { dialogs.setOwner(window()); }
    win32::Win32UserInteraction dialogs;
};

TEST_F(DialogsTest, aMessageIsAnOkBoxWithoutIconOwnedByTheMainWindow) {
    Watcher watcher(window(), [](HWND box) { pressButton(box, IDOK); });
    dialogs.message("Done. File was opened!", "Info");
    const Seen seen = watcher.seen();
    ASSERT_TRUE(watcher.found());
    EXPECT_EQ(seen.caption, "Info");
    EXPECT_EQ(seen.texts, std::vector<std::string>{"Done. File was opened!"});
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(seen.icon);
    EXPECT_EQ(seen.owner, window());
}

TEST_F(DialogsTest, aQuestionIsAYesNoBoxWithoutIconOrWithTheQuestionIcon) {
    // The system's shared question icon, the one a box with MB_ICONQUESTION shows.
    const HICON question = LoadIconW(nullptr, IDI_QUESTION);
    for (const window::QuestionIcon icon : {window::QuestionIcon::None, window::QuestionIcon::Question}) {
        for (const bool yes : {true, false}) {
            // A new watcher for each of the four boxes, because a watcher's thread ends after its
            // first dialog.
            Watcher watcher(window(), [yes](HWND box) { pressButton(box, yes ? IDYES : IDNO); });
            EXPECT_EQ(dialogs.askYesNo("Are you sure?\nDestination folder: C:\\a\\b", "Extract All Files", icon,
                                       window::Answer::Yes),
                      yes);
            const Seen seen = watcher.seen();
            EXPECT_EQ(seen.caption, "Extract All Files");
            EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&Yes", "&No"}));
            EXPECT_EQ(seen.icon, icon == window::QuestionIcon::Question);
            if (icon == window::QuestionIcon::Question) {
                EXPECT_EQ(seen.iconShown, question);
            }
            EXPECT_EQ(seen.owner, window());
        }
    }
}

TEST_F(DialogsTest, EnterInAQuestionGivesItsDefaultAnswer) {
    for (const window::Answer answer : {window::Answer::Yes, window::Answer::No}) {
        Watcher watcher(window(), [](HWND box) {
            // Enter, pressed where the box put the keyboard focus.
            GUITHREADINFO info{};
            // GetGUIThreadInfo fails unless the size is filled in. It is used because GetFocus
            // would report the focus of the watcher's own thread, not that of the box.
            info.cbSize = sizeof(info);
            GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
            // Posting puts the key into the queue, where the box's message loop turns Enter into
            // its default button. Sent straight to the window, it would bypass that step.
            PostMessageW(info.hwndFocus != nullptr ? info.hwndFocus : box, WM_KEYDOWN, VK_RETURN, 0);
        });
        EXPECT_EQ(dialogs.askYesNo("Quit anyway?", "ZORM Skin Manager v1.1", window::QuestionIcon::Question, answer),
                  answer == window::Answer::Yes);
        EXPECT_TRUE(watcher.found());
    }
}

TEST_F(DialogsTest, theFailureBoxHasTheStopIconTheTitleAndDisablesTheWindows) {
    Watcher watcher(window(), [](HWND box) { pressButton(box, IDOK); });
    dialogs.showFailure("Stream read error.");
    const Seen seen = watcher.seen();
    ASSERT_TRUE(watcher.found());
    EXPECT_EQ(seen.caption, kTitle);
    EXPECT_EQ(seen.texts, std::vector<std::string>{"Stream read error."});
    EXPECT_TRUE(seen.icon);
    // The watcher took this state while the box was up. The next check reads the window directly,
    // after showFailure has returned.
    EXPECT_FALSE(seen.mainEnabled) << "the program's windows are disabled while it is shown";
    EXPECT_TRUE(IsWindowEnabled(window())) << "and enabled again afterwards";
}

TEST_F(DialogsTest, afterTheFailureBoxTheKeyboardReachesTheWindowAgain) {
    SetForegroundWindow(window());
    // A known control gets the focus first, so that its return after the box can be checked.
    SetFocus(control("ListBox1"));
    pump();
    ASSERT_EQ(GetActiveWindow(), window());
    Watcher watcher(window(), [](HWND box) { pressButton(box, IDOK); });
    dialogs.showFailure("Stream read error.");
    EXPECT_EQ(watcher.seen().owner, window()) << "owned by the main window";
    pump();
    EXPECT_EQ(GetActiveWindow(), window());
    EXPECT_EQ(GetForegroundWindow(), window());
    EXPECT_EQ(GetFocus(), control("ListBox1"));
    // F1 typed on the keyboard opens About.
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_F1;
    }
    // Both entries name F1. The first presses it and this flag makes the second the release.
    // SendInput goes to whatever window is in the foreground, so the checks above must hold for
    // the key to arrive here.
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
    pump();
    EXPECT_TRUE(IsWindowVisible(form->about().handle())) << "F1 after the box";
    form->manager().AboutOkClick();
}

TEST_F(DialogsTest, theFailureBoxDisablesTheOverviewAndGivesItBackTheKeyboard) {
    openSample();
    menu("Overview1");
    const HWND overview = form->overview().handle();
    ASSERT_NE(overview, nullptr);
    SetForegroundWindow(overview);
    SetFocus(form->overview().filterBox());
    pump();
    ASSERT_EQ(GetActiveWindow(), overview);
    // Written on the watcher's thread and read after seen() has joined it. It starts as true so
    // that the check fails if the box never came.
    std::atomic<bool> overviewEnabled{true};
    Watcher watcher(window(), [&](HWND box) {
        overviewEnabled = IsWindowEnabled(overview) != FALSE;
        pressButton(box, IDOK);
    });
    dialogs.showFailure("Stream read error.");
    const Seen seen = watcher.seen();
    ASSERT_TRUE(watcher.found());
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_FALSE(overviewEnabled) << "every window of the program is disabled while it is shown";
    pump();
    EXPECT_TRUE(IsWindowEnabled(overview));
    EXPECT_TRUE(IsWindowEnabled(window()));
    EXPECT_EQ(GetActiveWindow(), overview);
    EXPECT_EQ(GetFocus(), form->overview().filterBox());
}

TEST_F(DialogsTest, theOpenDialogTakesATypedNameOfAFileThatDoesNotExist) {
    // Only a path, with no file written there. A dialog that insisted on an existing file would
    // refuse it and stay open.
    const std::string missing = dir.file("typed.gcf");
    Watcher watcher(window(), [&](HWND dialog) { chooseFile(dialog, missing); });
    EXPECT_EQ(dialogs.openFileName("Open", "*.gcf", ""), missing);
    const Seen seen = watcher.seen();
    EXPECT_EQ(seen.owner, window());
    EXPECT_EQ(seen.caption, "Open");
}

TEST_F(DialogsTest, theSaveDialogReplacesAnExistingFileWithoutAQuestionAndAddsNoExtension) {
    // The file exists, so a question about replacing it would open a second box that the finished
    // watcher would not answer. An added extension would make the returned name differ.
    const std::string existing = bmpFile("existing", 2, 2);  // no extension
    Watcher watcher(window(), [&](HWND dialog) { chooseFile(dialog, existing); });
    EXPECT_EQ(dialogs.saveFileName("Save As", "*.gcf", ""), existing);
    EXPECT_EQ(watcher.seen().caption, "Save As");
}

TEST_F(DialogsTest, theSaveDialogOfTwoTypesReportsTheTypeLeftSelectedAndTheNameFollowsIt) {
    struct Case {
        std::string typed;
        int type;
        std::string name;
        std::string filter;
    };
    // Type 0 is *.bmp and type 1 is *.png. The extension changes only when it belongs to the other
    // offered type, ignoring case: Img-3.bmp or Img-3.BMP saved as type 1 becomes Img-3.png. A
    // name without an extension stays bare, and pic.txt keeps an extension that is neither type's.
    for (const Case& test : {Case{"Img-3", 0, "Img-3", "*.bmp"}, Case{"Img-3", 1, "Img-3", "*.png"},
                             Case{"Img-3.bmp", 0, "Img-3.bmp", "*.bmp"}, Case{"Img-3.bmp", 1, "Img-3.png", "*.png"},
                             Case{"Img-3.BMP", 1, "Img-3.png", "*.png"}, Case{"pic.txt", 1, "pic.txt", "*.png"}}) {
        Watcher watcher(window(), [&](HWND dialog) { chooseFile(dialog, dir.file(test.typed), test.type); });
        const std::optional<window::SaveChoice> chosen =
            dialogs.saveFileNameOfType("Save As", "*.bmp", {"*.png"}, "Img-3.bmp");
        ASSERT_TRUE(chosen) << test.typed;
        EXPECT_EQ(chosen->name, dir.file(test.name)) << test.typed << " as type " << test.type;
        EXPECT_EQ(chosen->type, test.filter) << test.typed << " as type " << test.type;
    }
}

TEST_F(DialogsTest, aCancelledDialogAnswersNothing) {
    Watcher watcher(window(), [](HWND dialog) { pressButton(dialog, IDCANCEL); });
    EXPECT_EQ(dialogs.openFileName("Open", "*.bmp", ""), std::nullopt);
}

}  // namespace
}  // namespace win32test
