#pragma once
// Every text the window shows, in one place: captions, messages, questions,
// labels' formats and the About description. Both windows take them from here.

#include <string_view>

namespace window::text {

inline constexpr std::string_view kApplicationTitle = "ZORM Skin Manager v1.1";

// Message box captions.
inline constexpr std::string_view kError = "Error";
inline constexpr std::string_view kInfo = "Info";
inline constexpr std::string_view kExtractCaption = "Extract All Files";

// Open. A refused picture count shows the core's text
// (skin::kTooManyPicturesText) followed by this.
inline constexpr std::string_view kMailToDeveloper = "\nPlease, mail to developer.";
inline constexpr std::string_view kCannotOpen = "Can't open file!";
inline constexpr std::string_view kOpened = "Done. File was opened!";

// Save as (the chosen name follows each).
inline constexpr std::string_view kSameName = "The name of the file can't be how is open!\n";
inline constexpr std::string_view kSaved = "File was saved!\n";

// Extract All Images (the folder follows each).
inline constexpr std::string_view kExtractQuestion = "Are you sure?\nDestination folder: ";
inline constexpr std::string_view kExtracted = "All pictures were saved in folder: ";

// Export All as PNG: "<count>" + this + folder.
inline constexpr std::string_view kExportedPng = " pictures were exported as PNG to folder: ";

// The picture panel's length suffixes: after a selection, and after a
// replacement (" байт").
inline constexpr std::string_view kSelectedSuffix = " bytes";
inline constexpr std::string_view kReplacedSuffix = " \u0431\u0430\u0439\u0442";

// The exit question, for one and for several unsaved replacements.
inline constexpr std::string_view kExitOne =
    "1 picture was replaced and has not been saved.\nThe replacement will be lost. Exit anyway?";
inline constexpr std::string_view kExitSeveralTail =
    " pictures were replaced and have not been saved.\nThe replacements will be lost. Exit anyway?";

// The failure box's text for a failure that carries no message of its own.
inline constexpr std::string_view kUnexpectedFailure = "Unexpected failure";

// File dialog titles: the open and save dialogs', and the open dialog's
// when it asks for the skin to compare with.
inline constexpr std::string_view kOpenTitle = "Open";
inline constexpr std::string_view kSaveAsTitle = "Save As";
inline constexpr std::string_view kCompareWithTitle = "Compare with";

// File dialog filters: one pattern, shown as it stands ("*.gcf").
inline constexpr std::string_view kGcfFilter = "*.gcf";
inline constexpr std::string_view kBmpFilter = "*.bmp";
inline constexpr std::string_view kPngFilter = "*.png";

// The About window (its controls' captions are in main_form.h).
inline constexpr std::string_view kAboutCaption = "\u041e \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u0435";
inline constexpr std::string_view kAboutDescription =
    "Special English Version 1.1 at 13.10.2012\n"
    "\n"
    "Skins of the ZORM in-car head units:\n"
    "models Z-700, Z-800 and Z-900 with 800 x 480 screens.\n"
    "\n"
    "Keep a copy of the original skin before you install\n"
    "an edited one on the head unit. Replacement pictures\n"
    "should keep the size and colour depth of the pictures\n"
    "they replace, or the unit may not show them.";

// View > Overview.
inline constexpr std::string_view kOverviewCaption = "Overview";
inline constexpr std::string_view kFilterLabel = "Filter:";
inline constexpr std::string_view kFilterHint = "Img-12, 800 x 480, 48x48";

// File > Import Folder...: the plan's dialog.
inline constexpr std::string_view kImportCaption = "Import Folder";
inline constexpr std::string_view kKeepFormat = "Keep each picture's stored format";
inline constexpr std::string_view kImportColumns[] = {"Picture", "File", "Action", "Warnings"};
inline constexpr std::string_view kApply = "Apply";
inline constexpr std::string_view kCancel = "Cancel";

// File > Compare with...: the overview in compare mode. Its title is the
// overview's caption + kComparedWith + the other skin's file name; the count
// line adds ", " + the number + kDifferTail; the filter keeps the differing
// pictures for kDiffersQuery.
inline constexpr std::string_view kComparedWith = ": compared with ";
inline constexpr std::string_view kDifferTail = " differ";
inline constexpr std::string_view kDiffersQuery = "differs";
inline constexpr std::string_view kCompareFilterHint = "differs, pixels, Img-12, 800 x 480";
inline constexpr std::string_view kEndComparison = "End comparison";
// The side-by-side window of a picture.
inline constexpr std::string_view kChangedPixels = "changed pixels";
inline constexpr std::string_view kSideBySideTooLarge = "Too large to show side by side.";

// The import plan's thumbnails (columns after kImportColumns) and a row's
// side-by-side window.
inline constexpr std::string_view kImportThumbnailColumns[] = {"Before", "After"};
inline constexpr std::string_view kAsStored = "as stored";
inline constexpr std::string_view kInexactPixels = "pixels the stored format cannot show exactly";
inline constexpr std::string_view kImportViewHint = "Double-click a row to see its picture beside the file.";

// File > Apply Mod Pack... and File > Make Mod Pack...: the dialogs' titles
// and file type, the plan's caption and note, a plan row's side-by-side
// panel, and the message once a pack is written ("1 picture was packed in
// file: " + file, or the count + kPackedTail + file).
inline constexpr std::string_view kApplyPackTitle = "Apply Mod Pack";
inline constexpr std::string_view kPackBaseTitle = "Make Mod Pack against";
inline constexpr std::string_view kSavePackTitle = "Save Mod Pack As";
inline constexpr std::string_view kPackFilter = "*.gcfmod";
inline constexpr std::string_view kPackConflictNote = "A conflict keeps the skin's picture unless its row is checked.";
inline constexpr std::string_view kInSkin = "in the skin";
inline constexpr std::string_view kPackedOne = "1 picture was packed in file: ";
inline constexpr std::string_view kPackedTail = " pictures were packed in file: ";

// A picture's size: width + kTimes + height ("800 x 480").
inline constexpr std::string_view kTimes = " x ";

// A picture dropped on the panel: kReplace + "Img-N" + kReplaceWith + the
// file + kReplaceEnd.
inline constexpr std::string_view kReplace = "Replace ";
inline constexpr std::string_view kReplaceWith = " with ";
inline constexpr std::string_view kReplaceEnd = "?";

// The overview's count line: "N" + kPictures, or "K" + kOf + "N" + kPictures
// while the filter leaves some out. A thumbnail's caption marks a replaced
// picture with kReplacedMark; its tooltip adds kReplacedTip.
inline constexpr std::string_view kPictures = " pictures";
inline constexpr std::string_view kOf = " of ";
inline constexpr std::string_view kReplacedMark = " *";
inline constexpr std::string_view kReplacedTip = ", replaced";

// Compare mode: how two pictures differ. A kind of difference is the core's
// (skin::DifferenceName); kIdentifierWord when only the identifiers differ,
// kIdentical when nothing does. The description follows the word after
// kDetail: the figures of A and B each followed by kInA and kInB.
inline constexpr std::string_view kIdentifierWord = "identifier";
inline constexpr std::string_view kIdentical = "identical";
inline constexpr std::string_view kDetail = ": ";
inline constexpr std::string_view kInA = " in A";
inline constexpr std::string_view kInB = " in B";
inline constexpr std::string_view kOtherBytes = "other bytes";
// The side-by-side window's panel line: kPanelA + A's file + kPanelB + B's
// file + kPanelSeparator + kChangedPixels.
inline constexpr std::string_view kPanelA = "A: ";
inline constexpr std::string_view kPanelB = " | B: ";
inline constexpr std::string_view kPanelSeparator = " | ";

// Lists in one line: items joined by kListSeparator, notes by kNoteSeparator;
// a sentence ends with kSentenceEnd.
inline constexpr std::string_view kListSeparator = ", ";
inline constexpr std::string_view kNoteSeparator = "; ";
inline constexpr std::string_view kSentenceEnd = ".";

// The import plan's summary: the core's counts, kSentenceEnd, then
// kIgnored + the files left out. A row's side-by-side panel line: the file +
// kPanelSeparator + kAsStored + kFormatOpen + format + kFormatClose +
// kInexactPixels.
inline constexpr std::string_view kIgnored = " Ignored: ";
inline constexpr std::string_view kFormatOpen = " (";
inline constexpr std::string_view kFormatClose = ")";

// The command line of the window program.
inline constexpr std::string_view kUnknownOption = "unknown option ";
inline constexpr std::string_view kEmptySkinName = "empty skin name";
inline constexpr std::string_view kMoreThanOneSkin = "more than one skin: ";
inline constexpr std::string_view kStartupUsage =
    "usage: zorm-skin-manager [SKIN]\n"
    "       zorm-skin-manager --version\n";

}  // namespace window::text
