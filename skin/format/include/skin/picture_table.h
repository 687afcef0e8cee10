#pragma once
// The open skin: header values, the picture table and the picture list of one
// run. The caller owns one SkinDocument per opened skin.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/files_being_read.h"
#include "skin/skin_format.h"

namespace skin {

inline constexpr size_t kMaxPictures = 4096;

struct PictureEntry {
    PictureId identifier{};
    uint32_t recordOffset = 0;  // relative to the data start
    uint32_t recordLength = 0;  // 4 + BMP length
    uint16_t width = 0;
    uint16_t height = 0;
    Bitmap picture;         // empty when the picture never decoded
    bool replaced = false;  // changed by ReplacePicture since the load
};

enum class LoadState {
    Empty,      // nothing loaded yet
    Loaded,     // load result 0
    NotOpened,  // load result -1
    Refused,    // load result -2: more than 4096 pictures
    Failed,     // a read or decode failure part-way
};

namespace detail {
struct DocumentAccess;  // the loader's and ReplacePicture's way in
}

// Whether two entries store the same picture: the same dimension fields and
// the same BMP bytes, so that a skin written with either holds the same record.
bool SameStoredPicture(const PictureEntry& a, const PictureEntry& b);

// One opened skin. Only the loader fills it, and only the edit layer changes
// an entry (ReplacePicture, RevertPicture, the edit history's undo and redo);
// everything else reads it. A load happens once per document, so a loaded
// document starts with nothing unsaved.
class SkinDocument {
public:
    const THead& head() const { return head_; }
    // The path the load was asked to open; empty for a load from a stream.
    const std::string& path() const { return head_.path; }
    LoadState state() const { return state_; }
    // True until a load is attempted; a document is loaded at most once.
    bool empty() const { return state_ == LoadState::Empty; }

    // Listed entries, in directory order; never more than kMaxPictures. After
    // a part-way failure the failing entry is the last one.
    const std::vector<PictureEntry>& entries() const { return entries_; }
    // Entry index, or "List index out of bounds (index)".
    const PictureEntry& entry(size_t index) const;
    // Display names of the listed entries ("Img-1", ...), one per entry.
    std::vector<std::string> names() const;
    // Entries replaced since the load.
    size_t replacedCount() const;
    // Entries whose stored picture (SameStoredPicture) differs from what the
    // last successful save (WriteSkin) wrote, or from the opened file when
    // none was saved: what ending the run now would lose. A picture replaced
    // and then put back as it was counts no more.
    size_t unsavedReplacements() const;
    bool saved() const { return unsavedReplacements() == 0; }

    // Entry index as the skin was opened, whatever changed it since.
    const PictureEntry& openedEntry(size_t index) const;
    // Whether entry index stores another picture than the opened file's.
    bool changedSinceOpened(size_t index) const;

private:
    friend struct detail::DocumentAccess;
    THead head_;
    std::vector<PictureEntry> entries_;
    LoadState state_ = LoadState::Empty;
    // Per entry, kept when it first changes: the entry as opened, and as the
    // last save wrote it (as opened until a save). An entry never changed is
    // both. A save reads the document and changes no picture of it, only what
    // a file holds, so it clears the second on the document it was given to read.
    std::vector<std::optional<PictureEntry>> opened_;
    mutable std::vector<std::optional<PictureEntry>> lastSaved_;
    // The skin file as the load opened it, listed as being read while the
    // document lives: nothing the program writes may replace it.
    FileBeingRead source_;
};

// "Img-" + (index + 1).
std::string DisplayName(size_t index);

// The length a front end shows for an entry: the BMP bytes of its record,
// record length - 4. A record length below 4, which only the last entry of a
// failed load can have, counts no BMP bytes: 0.
uint32_t DisplayedLength(const PictureEntry& entry);

// The 16 identifier bytes as 32 upper-case hexadecimal digits.
std::string FormatPictureId(const PictureId& id);

// The path without its last 4 characters when the file name is at least 5
// characters long and those 4 begin with "." (night.gcf -> night); nothing
// otherwise. Characters are counted, not bytes.
std::optional<std::string> WithoutExtension(const std::string& skinPath);

// The folder or file stem named after a skin: the path without its last 4
// characters when the file name is at least 5 characters long and those 4
// begin with "."; otherwise the whole path followed by "_images".
std::string SkinStem(const std::string& skinPath);

// The name Save as suggests for a skin: the path without its 4-character
// extension followed by "_new.gcf" (night.gcf -> night_new.gcf), or the whole
// path followed by "_new.gcf" when the file name has no such extension
// (night.skin -> night.skin_new.gcf).
std::string SuggestedSaveName(const std::string& skinPath);

}  // namespace skin
