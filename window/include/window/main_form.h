#pragma once
// The main window's form: every control with its name, kind, place in client
// coordinates of its parent and caption, and the main menu. A window that
// builds its controls in code (the Win32 one) builds them from this table; the
// Qt form file holds the same and a test holds the two together.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "window/window_view.h"

namespace window::form {

// Client area of the main window and its font.
inline constexpr int kClientWidth = 763;
inline constexpr int kClientHeight = 440;
inline constexpr std::string_view kFontFamily = "MS Sans Serif";
inline constexpr int kFontPointSize = 8;
inline constexpr int kFontHeight = -11;  // in pixels at 96 dpi, as Windows gives 8 points
inline constexpr int kListRowHeight = 13;

enum class Kind { Frame, Label, List, Picture, Button, Progress };

struct Control {
    std::string_view name;
    Kind kind;
    std::string_view parent;  // empty: the client area
    int left;
    int top;
    int width;  // 0 for labels, which size themselves to their text
    int height;
    std::string_view caption;
};

inline constexpr std::array kControls = {
    Control{"GroupBox3", Kind::Frame, "", 4, 0, 201, 85, " Skin Information "},
    Control{"Label8", Kind::Label, "GroupBox3", 8, 20, 0, 13, "Size (bytes):"},
    Control{"Label9", Kind::Label, "GroupBox3", 8, 40, 0, 13, "Object Count:"},
    Control{"Label10", Kind::Label, "GroupBox3", 8, 60, 0, 13, "Pictures Count:"},
    Control{"Label14", Kind::Label, "GroupBox3", 128, 20, 0, 13, ""},
    Control{"Label11", Kind::Label, "GroupBox3", 128, 40, 0, 13, ""},
    Control{"Label12", Kind::Label, "GroupBox3", 128, 60, 0, 13, ""},
    Control{"GroupBox_BMP", Kind::Frame, "", 4, 86, 201, 329, " Pictures List "},
    Control{"ListBox1", Kind::List, "GroupBox_BMP", 8, 16, 185, 305, ""},
    Control{"GroupBox_Image", Kind::Frame, "", 210, 0, 549, 345, " Picture "},
    Control{"Image1", Kind::Picture, "GroupBox_Image", 8, 16, 532, 320, ""},
    Control{"GroupBox2", Kind::Frame, "", 210, 345, 549, 70, " Picture Information "},
    Control{"Label1", Kind::Label, "GroupBox2", 8, 16, 0, 13, "iD:"},
    Control{"Label2", Kind::Label, "GroupBox2", 8, 32, 0, 13, "File Size (bytes):"},
    Control{"Label3", Kind::Label, "GroupBox2", 8, 48, 0, 13, "Picture Size:"},
    Control{"Label4", Kind::Label, "GroupBox2", 88, 16, 0, 13, ""},
    Control{"Label5", Kind::Label, "GroupBox2", 88, 32, 0, 13, ""},
    Control{"Label6", Kind::Label, "GroupBox2", 88, 48, 0, 13, ""},
    Control{"Button2", Kind::Button, "GroupBox2", 375, 16, 165, 20, "Upload new Picture over this"},
    Control{"Button1", Kind::Button, "GroupBox2", 375, 40, 165, 20, "Download this Picture"},
    Control{"ProgressBar", Kind::Progress, "", 4, 418, 755, 17, ""},
};

// The controls the value labels are shown in.
struct LabelControl {
    ValueLabel label;
    std::string_view control;
};
inline constexpr std::array kValueLabels = {
    LabelControl{ValueLabel::PictureId, "Label4"},     LabelControl{ValueLabel::PictureLength, "Label5"},
    LabelControl{ValueLabel::PictureSize, "Label6"},   LabelControl{ValueLabel::ObjectCount, "Label11"},
    LabelControl{ValueLabel::PictureCount, "Label12"}, LabelControl{ValueLabel::SkinSize, "Label14"},
};
// The control of a value label.
std::string_view ControlOf(ValueLabel label);

// The frames that make up the picture panel: a picture dropped inside one of
// them replaces the selected picture.
inline constexpr std::array<std::string_view, 2> kDropPanelFrames = {"GroupBox_Image", "GroupBox2"};

// The main menu, in order. A top-level menu has an empty parent; a separator
// has the caption "-". icon is the index in the menu's image list, or -1.
// accessKey is the letter of the caption that Alt (or the open menu) takes,
// shown underlined (CaptionWithAccessKey). In the File menu the additions
// (Import Folder..., Export All as PNG..., Compare with..., and in builds
// with mod packs Apply Mod Pack... and Make Mod Pack...) sit in a group of
// their own above the separator before Exit, which stays last; the Edit menu
// and the View menu are additions too.
struct MenuEntry {
    std::string_view name;
    std::string_view parent;
    std::string_view caption;
    std::string_view shortcut;  // "Ctrl+O", "F1", or empty
    int icon;
    char accessKey = '\0';  // a letter of caption; none for a separator
};

inline constexpr std::array kMenu = {
    MenuEntry{"File1", "", "File", "", -1, 'F'},
    MenuEntry{"Open1", "File1", "Open", "Ctrl+O", 0, 'O'},
    MenuEntry{"SaveGCFas", "File1", "Save as...", "Ctrl+S", 1, 'S'},
    MenuEntry{"ExtractAllBMP", "File1", "Extract All Images", "Ctrl+E", 4, 'E'},
    MenuEntry{"N6", "File1", "-", "", -1},
    MenuEntry{"ImportFolder", "File1", "Import Folder...", "Ctrl+I", -1, 'I'},
    MenuEntry{"ExportAllPNG", "File1", "Export All as PNG...", "", -1, 'P'},
    MenuEntry{"CompareWith1", "File1", "Compare with...", "", -1, 'C'},
#ifdef ZORM_MOD_PACKS
    MenuEntry{"ApplyModPack1", "File1", "Apply Mod Pack...", "", -1, 'A'},
    MenuEntry{"MakeModPack1", "File1", "Make Mod Pack...", "", -1, 'M'},
#endif
    MenuEntry{"N2", "File1", "-", "", -1},
    MenuEntry{"N3", "File1", "Exit", "Ctrl+X", 3, 'x'},
    MenuEntry{"Edit1", "", "Edit", "", -1, 'E'},
    MenuEntry{"Undo1", "Edit1", "Undo", "Ctrl+Z", -1, 'U'},
    MenuEntry{"Redo1", "Edit1", "Redo", "Ctrl+Y", -1, 'R'},
    MenuEntry{"N7", "Edit1", "-", "", -1},
    MenuEntry{"RevertPicture1", "Edit1", "Revert Picture", "", -1, 'P'},
    MenuEntry{"View1", "", "View", "", -1, 'V'},
    MenuEntry{"Overview1", "View1", "Overview", "Ctrl+T", -1, 'O'},
    MenuEntry{"N4", "", "Help", "", -1, 'H'},
    MenuEntry{"N5", "N4", "About", "F1", 2, 'A'},
};

// The menu items whose enabling the logic decides, by the item of kMenu that
// shows each. An item's menu (its entry's parent) applies the rule when it
// opens, and before the item's shortcut runs it.
struct CommandItem {
    MenuCommand command;
    std::string_view item;
};
inline constexpr std::array kMenuCommands = {
    CommandItem{MenuCommand::Open, "Open1"},
    CommandItem{MenuCommand::SaveAs, "SaveGCFas"},
    CommandItem{MenuCommand::ExtractAll, "ExtractAllBMP"},
    CommandItem{MenuCommand::ImportFolder, "ImportFolder"},
    CommandItem{MenuCommand::ExportAllPng, "ExportAllPNG"},
    CommandItem{MenuCommand::CompareWith, "CompareWith1"},
#ifdef ZORM_MOD_PACKS
    CommandItem{MenuCommand::ApplyModPack, "ApplyModPack1"},
    CommandItem{MenuCommand::MakeModPack, "MakeModPack1"},
#endif
    CommandItem{MenuCommand::Undo, "Undo1"},
    CommandItem{MenuCommand::Redo, "Redo1"},
    CommandItem{MenuCommand::RevertPicture, "RevertPicture1"},
};
// The item of kMenu that shows command, and the command of an item (none for
// an item the logic never disables: Exit, Overview, About).
std::string_view MenuItemOf(MenuCommand command);
std::optional<MenuCommand> CommandOf(std::string_view item);

// The caption as both toolkits mark an access key: '&' before the first
// occurrence of the entry's access key letter, any '&' of the caption itself
// doubled. The shown text stays the caption.
std::string CaptionWithAccessKey(const MenuEntry& entry);

// The entry of kMenu by name, or nullptr.
const MenuEntry* FindMenuEntry(std::string_view name);

// File > Import Folder...: the plan dialog's columns, the plan's own
// (text::kImportColumns) then the thumbnails' (text::kImportThumbnailColumns),
// and the order they are shown in: the thumbnails beside the picture's name,
// the warnings, which may be long, last.
enum class ImportColumn { Picture, File, Action, Warnings, Before, After };
inline constexpr std::array kImportColumnOrder = {ImportColumn::Picture, ImportColumn::Before, ImportColumn::After,
                                                  ImportColumn::File,    ImportColumn::Action, ImportColumn::Warnings};

// The About window (Form2).
inline constexpr int kAboutClientWidth = 515;
inline constexpr int kAboutClientHeight = 223;
inline constexpr std::array kAboutControls = {
    Control{"Image1", Kind::Picture, "", 8, 8, 200, 206, ""},
    Control{"Label1", Kind::Label, "", 216, 3, 0, 28, "ZORM Skin Manager v1.1"},
    Control{"Label2", Kind::Label, "", 216, 32, 295, 150, ""},
    Control{"Label3", Kind::Label, "", 216, 185, 0, 13, "Author: the ZORM Skin Manager team"},
    Control{"Label4", Kind::Label, "", 216, 201, 0, 13, "Contact: see the project README"},
    Control{"Button1", Kind::Button, "", 432, 192, 75, 25, "Ok"},
};
inline constexpr std::string_view kAboutTitleFamily = "Arial";
inline constexpr int kAboutTitlePixelHeight = 24;

// The control of a table by name, or nullptr.
template <size_t N>
constexpr const Control* Find(const std::array<Control, N>& controls, std::string_view name) {
    for (const Control& control : controls)
        if (control.name == name) return &control;
    return nullptr;
}

}  // namespace window::form
