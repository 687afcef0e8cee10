#pragma once
// Folder import: a folder of edited pictures (Img-N.bmp or Img-N.png, as
// extract and export write them) goes back into the opened skin in one step.
// PlanImport reads and judges every file without changing anything; the caller
// shows the plan; ApplyImport replaces the chosen rows through ReplacePicture.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/rgba_picture.h"

namespace skin {

enum class ImportAction {
    NoFile,     // no Img-N file in the folder: the picture stays
    Unchanged,  // the file holds the stored picture (same pixels and format)
    Replace,    // the file replaces the picture
    Refused,    // the file cannot be used; reason says why
};

enum class ImportWarning {
    BothFiles,     // an Img-N.bmp and an Img-N.png: the more recently changed is used
    Size,          // width or height differs from the stored picture
    Format,        // the file's pixel format differs from the stored one
    Inexact,       // pixels the stored format cannot show exactly
    Uncompressed,  // a compressed stored picture is stored uncompressed
};

struct ImportNote {
    ImportWarning kind;
    std::string text;
};

struct ImportRow {
    size_t index = 0;  // the picture, 0-based (Img-(index + 1))
    std::string file;  // the file used, a path inside the folder; empty for NoFile
    ImportAction action = ImportAction::NoFile;
    std::string reason;  // Refused: the failure's message
    std::vector<ImportNote> warnings;
    uint64_t inexactPixels = 0;
    std::vector<unsigned char> bmp;  // Unchanged and Replace: the BMP file ApplyImport stores

    bool has(ImportWarning kind) const;
    // A size, format, inexact or uncompressed warning: what --strict refuses.
    bool hasFormatOrSizeWarning() const;
};

struct IgnoredFile {
    std::string name;       // the file name within the folder
    std::string reason;     // why no picture takes it
    std::string looksLike;  // a name close to Img-N ("Img_3.png"): the picture it seems meant for; else empty
};

// One ignored file as the plan lists it: "notes.txt (not named Img-N.bmp or
// Img-N.png)", "Img_3.png (looks like Img-3: "_" in place of "-")".
std::string DescribeIgnored(const IgnoredFile& file);

struct ImportPlan {
    std::string folder;
    bool keepFormat = true;
    size_t pictureCount = 0;           // the document's entries when planned
    std::vector<ImportRow> rows;       // one per entry, in order
    std::vector<IgnoredFile> ignored;  // sorted by name

    size_t count(ImportAction action) const;
};

// The plan's counts, as every front end shows them: "3 to replace, 40
// unchanged, 1 refused, 2 without a file".
std::string DescribeCounts(const ImportPlan& plan);

// Decodes a picture file that is not a BMP (a PNG). Raises SkinError with the
// file format's own message when the bytes do not decode.
using PictureDecoder = std::function<RgbaPicture(const std::vector<unsigned char>& bytes)>;

struct ImportOptions {
    // Keep each picture's stored format (keep_format.h); false stores each
    // file's own encoding, as the window's upload does (a PNG as a 24-bit BMP,
    // or 32 bits with its alpha).
    bool keepFormat = true;
    // Reads Img-N.png; without it, PNG files are ignored.
    PictureDecoder decodePng;
};

// Plans the import of folder into doc. Img-N.bmp and Img-N.png name picture N
// in any case and with leading zeros (IMG-2.PNG, Img-02.png). Raises "Cannot
// open file <folder>" when the folder cannot be listed. A file that cannot be
// read or decoded makes its row Refused, and so do two files of one kind for
// one picture (Img-3.png and img-3.png); a BMP beside a PNG is a choice, of the
// more recently changed. Nothing else fails. Reports progress per picture.
ImportPlan PlanImport(const SkinDocument& doc, const std::string& folder, const ImportOptions& options = {},
                      SkinObserver& observer = silentObserver());

// Whether path names a PNG file: its name ends in .png, in any case.
bool IsPngName(const std::string& path);

// One picture file (a PNG when IsPngName, else a BMP) judged against picture
// index of doc exactly as PlanImport judges the file it takes: the row's
// action (Unchanged or Replace), warnings and the BMP bytes to store. Raises
// the file's read and decode failures.
ImportRow PlanPictureFile(const SkinDocument& doc, size_t index, const std::string& path, const ImportOptions& options);
// The same against stored, picture index's entry with its picture (a save
// from the skin file reads it with StoredSkin::loadEntry).
ImportRow PlanPictureFile(const PictureEntry& stored, size_t index, const std::string& path,
                          const ImportOptions& options);

// Replaces the entries of the chosen rows (indexes into plan.rows; each must
// be Unchanged or Replace) by their BMP bytes through ReplacePicture. All
// rows are checked before any entry changes; a failing row changes nothing.
// Returns the number of entries replaced.
size_t ApplyImport(SkinDocument& doc, const ImportPlan& plan, const std::vector<size_t>& chosen,
                   SkinObserver& observer = silentObserver());

// The rows ApplyImport takes by default: every Replace row.
std::vector<size_t> ReplaceRows(const ImportPlan& plan);

// "unchanged", "replace", "refused", "no file".
const char* ActionName(ImportAction action);

}  // namespace skin
