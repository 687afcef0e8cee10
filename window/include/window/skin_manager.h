#pragma once
// The main window's behaviour without a toolkit: the one open skin of the
// run, the selected picture, the File and Edit menus' enabling rules, the
// edit history and every command's flow and texts. A window forwards its
// events here (menu items, list selection, buttons, drops, closing) and shows
// what the WindowView interface is told; dialogs and boxes go through
// UserInteraction. Every command runs through Guarded(): a failure is shown by
// the failure display and the command stops where it failed.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skin/edit_history.h"
#include "skin/picture_table.h"
#include "window/overview.h"
#include "window/picture_drop.h"
#include "window/user_interaction.h"
#include "window/window_view.h"

namespace window {

class ViewObserver;
struct ProgressBarState;

// How a menu item was reached: by a click in its open menu (the menu's rule
// ran when it opened), or by its shortcut key.
enum class Activation { Menu, Shortcut };

// The time the progress bar's painting is paced by: a steady clock in the
// windows, a clock the test moves in the tests.
using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

class SkinManager {
public:
    SkinManager(
        WindowView& view, UserInteraction& interaction,
        ProgressClock clock = [] { return std::chrono::steady_clock::now(); });
    ~SkinManager();
    SkinManager(const SkinManager&) = delete;
    SkinManager& operator=(const SkinManager&) = delete;

    const skin::SkinDocument& document() const { return doc_; }
    UserInteraction& interaction() { return interaction_; }
    Overview& overview() { return overview_; }

    // The main window was created: empty list and value labels.
    void FormCreate();
    // Whether the menu item of command may run now. The one rule every
    // item's state follows: Open while no skin is recorded; Save as, Extract
    // All Images, Import Folder, Export All as PNG and Compare with once one
    // is; Undo when a step can be undone, Redo when one can be made again,
    // Revert Picture when the selected picture differs from the opened skin's.
    bool itemEnabled(MenuCommand command) const;
    // A menu of form::kMenu (File1, Edit1, ...) is activated (opened, or one
    // of its items' shortcuts pressed): each of its items the logic decides
    // is enabled as itemEnabled says.
    void menuOpened(std::string_view menu);
    // The File and the Edit menu are activated (menuOpened).
    void File1Click();
    void Edit1Click();

    // Runs the menu item of form::kMenu named name (Open1, N3, Undo1, ...),
    // reached as how says. A shortcut first activates the item's menu, as
    // opening it would, and then runs the item only if it is enabled; a click
    // runs it, its menu having been activated when it opened. Every window
    // sends both its menu's clicks and its shortcuts here.
    void runMenuItem(std::string_view name, Activation how);

    void Open1Click();
    // Everything File > Open does once a name is chosen: record path, load
    // the skin and report the outcome. Also the start-up argument and a
    // dropped skin come here. An Open that loaded nothing (the file could not
    // be opened, or was refused or failed before its first picture) leaves
    // the window as it was before it, with no skin recorded; a load that
    // failed part-way keeps its skin recorded.
    void openSkin(const std::string& path);
    void SaveGCFasClick();
    void ExtractAllBMPClick();
    void ImportFolderClick();
    void ExportAllPNGClick();
    // Exit: ends the run, after the exit question when replacements would be lost.
    void N3Click();
    // The main window is asked to close (its close box, Alt+F4): true when it
    // may close; the exit question is asked as for Exit.
    bool closeRequested();
    // Help > About, and About's Ok (also its close keystroke).
    void N5Click();
    void AboutOkClick();
    // View > Overview.
    void Overview1Click();
    // File > Compare with...: asks for another skin with the open dialog,
    // loads it (showing the progress, and a failure as Open does, nothing
    // else changed), compares the open skin as it is now with it and opens
    // the overview in compare mode.
    void CompareWith1Click();
    // The user leaves compare mode (the overview's button, or closing it).
    void endComparison();
#ifdef ZORM_MOD_PACKS
    // File > Apply Mod Pack...: asks for a mod pack with the open dialog,
    // reads it (a pack refused shows the failure box) and plans it against
    // the open skin as it is now, shows the plan in the import dialog and
    // replaces the checked rows' pictures as one step of the edit history.
    // Nothing is written: Save as saves the result.
    void ApplyModPack1Click();
    // File > Make Mod Pack...: asks for the BASE skin with the open dialog
    // and the pack's name with the save dialog, and packs what the open skin,
    // its unsaved replacements included, changed against BASE. A skin that
    // changed nothing against BASE gives no pack, and says so.
    void MakeModPack1Click();
#endif

    // Edit > Undo, Redo and Revert Picture. Each shows the picture it changed
    // as a replacement shows it (selected, its length with the replacement's
    // suffix) and refreshes the overview; Revert Picture is a step of its own.
    void Undo1Click();
    void Redo1Click();
    void RevertPicture1Click();

    // The list reports its selected row (-1: none), after a user's click or
    // keystroke; the panel shows that picture. A click on the row already
    // selected shows it afresh (a replaced length reads " bytes" again).
    void ListBox1Click(int selectedRow);
    // Selects picture index as a click on its row would (the overview's choice).
    void selectPicture(int index);
    int selectedPicture() const { return selected_; }
    void Button1Click();  // "Download this Picture"
    void Button2Click();  // "Upload new Picture over this"

    // Files dropped on the window: whether they are wanted there (overPanel:
    // the drop point lies on the picture panel), and the action once the drop
    // is over.
    bool acceptsDrop(const std::vector<std::string>& paths, bool overPanel) const;
    void dropFiles(const std::vector<std::string>& paths, bool overPanel);

    // Pictures whose stored bytes differ from what the last save wrote, or
    // from the opened skin when none was saved (the document's own count), so
    // a replacement undone counts no more; the exit question asks only when
    // this is not 0.
    int unsavedReplacements() const;
    // The length label's text for picture index: record length - 4, and the
    // suffix of a selection or of a replacement.
    std::string lengthText(int index, bool replaced) const;

private:
    const skin::PictureEntry& entryAt(int index) const;
    void clearSkinLabels();
    void showDetails(int index);
    void showReplaced(int index);
    void replaceSelected(std::vector<unsigned char> bmp);
    void replaceSelected(const std::string& bmpPath);
    void noteReplaced(int index);
    // Runs change as one step of the edit history; the overview follows the
    // pictures it changed, also when it failed part-way. Returns the step, or
    // nullptr when nothing changed. Every command that changes pictures (an
    // upload, a drop, an import, a carry, a revert) changes them here, so that
    // Undo takes it back whole.
    const skin::EditStep* replaceAsStep(const std::function<void()>& change);
    // The overview follows the pictures a step changed.
    void noteStep(const skin::EditStep& step);
    // Shows what undo, redo or a revert changed: the selected picture when
    // the step changed it, otherwise the step's first picture, selected.
    void showStep(const skin::EditStep& step);
    // Loads another skin than the open one (Compare with, the BASE of a mod
    // pack) with the progress bar; nullptr when it was refused, as Open says.
    std::unique_ptr<skin::SkinDocument> loadOtherSkin(const std::string& path);
    bool mayEndRun();
    // After an Open that loaded nothing: no skin recorded, labels and
    // progress bar as before it.
    void forgetFailedOpen(const ProgressBarState& barBefore);
    void showDifference(int item);
    // A picture is selected and stores another picture than the opened skin's.
    bool selectedDiffersFromOpened() const;

    WindowView& view_;
    UserInteraction& interaction_;
    skin::SkinDocument doc_;
    // Only a skin loaded here is edited, and only one per run: the history
    // starts empty with it and lasts the run.
    skin::EditHistory history_;
    std::unique_ptr<ProgressBarState> bar_;
    std::unique_ptr<ViewObserver> observer_;
    std::unique_ptr<ViewObserver> progress_;  // the bar only
    Overview overview_;
    int selected_ = -1;
    int listed_ = 0;  // rows in the view's list
    // The preview's own copy of the shown picture: Download writes this.
    skin::Bitmap shown_;
    bool endConfirmed_ = false;
};

}  // namespace window
