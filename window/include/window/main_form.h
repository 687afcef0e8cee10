#pragma once
// The main window's form: every control with its name, kind, place in client
// coordinates of its parent and caption, and the main menu. A window that
// builds its controls in code (the Win32 one) builds them from this table; the
// Qt form file holds the same and a test holds the two together.

#include <array>
#include <span>
#include <string>
#include <string_view>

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

// The caption as both toolkits mark an access key: '&' before the first
// occurrence of the entry's access key letter, any '&' of the caption itself
// doubled. The shown text stays the caption.
std::string CaptionWithAccessKey(const MenuEntry& entry);

// The entry of kMenu by name, or nullptr.
const MenuEntry* FindMenuEntry(std::string_view name);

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
