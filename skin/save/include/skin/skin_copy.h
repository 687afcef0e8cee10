#pragma once
// A new skin written straight from the skin file: byte for byte what
// WriteSkin writes for the skin loaded and given the same replacements, but
// without holding its pictures. Every record is checked as the load checks it
// from its headers alone; what the save writes as the file holds it is copied
// from the file (inside the system where it can), so only the bytes that
// change (a normalised or replaced picture's headers, a replaced picture's
// rows, the directory's offsets) pass through memory. Memory stays that of a
// record's headers, whatever the skin's size.
//
// The entry point for a command that writes a skin it has not loaded, with
// some pictures replaced: CopySkin(sourcePath, targetPath, replacementsFor).
// The replacements are chosen once the source has passed the load's checks,
// seeing its entries and, on demand, any stored picture (StoredSkin); nothing
// is written before they are all known, and the target then appears only
// complete. gcftool save chooses them from its --replace files. A loaded
// document is written by SaveDocument (skin/save_document.h), the same copy
// with the document's replacements.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/skin_loader.h"

namespace skin {

// A picture that takes an entry's place in the new skin, with the record's
// dimension fields, as ReplacePicture sets them (ReadReplacement makes one
// from a BMP file or its bytes).
struct PictureReplacement {
    size_t index = 0;  // the entry, from 0 (Img-(index + 1))
    Bitmap picture;
    uint16_t width = 0;
    uint16_t height = 0;
};

// The skin being copied, as its check found it.
class StoredSkin {
public:
    virtual ~StoredSkin() = default;
    // The header's values, as LoadSkin reads them.
    virtual const THead& head() const = 0;
    // The entries as LoadSkin lists them, without their pictures.
    virtual const std::vector<PictureEntry>& entries() const = 0;
    // Entry index with its stored picture decoded as LoadSkin decodes it,
    // read again from the file; the picture holds memory of its record's
    // size until it is let go. Raises "List index out of bounds (index)".
    virtual PictureEntry loadEntry(size_t index) const = 0;
};

// Asked once the skin has passed every check of the load, before anything is
// written. Of two replacements of one entry the later one counts; an index
// beyond the entries raises "List index out of bounds (index)".
using ReplacementsFor = std::function<std::vector<PictureReplacement>(const StoredSkin& skin)>;

// What a copy found and did.
struct CopyResult {
    LoadResult result = LoadResult::Loaded;  // as LoadSkin returns it; anything else wrote nothing
    THead head;                              // the header's values, once read
    uint64_t size = 0;                       // the skin's size in bytes, once the file was opened
    size_t pictures = 0;                     // the entries written (Loaded)
};

// Writes to targetPath what WriteSkin writes for the skin at sourcePath
// loaded into a document whose entries the replacements replaced. When the
// skin cannot be opened or has more than 4096 pictures nothing is written and
// the load result says so. Read and decode failures of the load, failures of
// replacementsFor and WriteSkin's refusals (among them a record that would
// start at 4 GiB or beyond) are raised before anything is written. The
// target appears only complete, synced, in one step; an existing one keeps
// its content until then. A skin file changed in any byte while it is copied
// (its identity, size or change times differ at the end, or its path leads
// to another file) is not committed: "The skin file has changed since it was
// opened; it cannot be saved.". Reports the progress range and, after each
// record, the position, as WriteSkin.
CopyResult CopySkin(const std::string& sourcePath, const std::string& targetPath,
                    const ReplacementsFor& replacementsFor = nullptr, SkinObserver& observer = silentObserver());

}  // namespace skin
