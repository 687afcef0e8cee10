#pragma once
// A new skin written straight from the skin file: byte for byte what
// WriteSkin writes for the skin loaded and given the same replacements, but
// without holding its pictures. Every record is checked as the load checks it
// from its headers alone; what the save writes as the file holds it is copied
// from the file (inside the system where it can), so only the bytes that
// change (a normalised or replaced picture's headers, a replaced picture's
// rows, the directory's offsets) pass through memory. Memory stays that of a
// record's headers, whatever the skin's size.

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
// dimension fields, as ReplacePicture sets them.
struct PictureReplacement {
    size_t index = 0;  // the entry, from 0 (Img-(index + 1))
    Bitmap picture;
    uint16_t width = 0;
    uint16_t height = 0;
};

// Asked once the skin has passed every check of the load, before anything is
// written, with its number of pictures. Of two replacements of one entry the
// later one counts.
using ReplacementsFor = std::function<std::vector<PictureReplacement>(size_t pictureCount)>;

// Writes to targetPath what WriteSkin writes for the skin at sourcePath
// loaded into a document whose entries the replacements replaced. Returns the
// load result as LoadSkin does; when the skin cannot be opened or has more
// than 4096 pictures nothing is written. Read and decode failures of the load
// and WriteSkin's refusals are raised before anything is written; the target
// appears only complete, or an existing one keeps its content. Reports the
// progress range and, after each record, the position, as WriteSkin.
LoadResult CopySkin(const std::string& sourcePath, const std::string& targetPath,
                    const ReplacementsFor& replacements = nullptr, SkinObserver& observer = silentObserver());

// The same for a loaded document, whose replaced entries are the
// replacements: the skin is read again from doc.path(), which must still hold
// what was loaded (header and record fields), else "The skin file has changed
// since it was opened; it cannot be saved." is raised.
void CopySkin(const SkinDocument& doc, const std::string& targetPath, SkinObserver& observer = silentObserver());

}  // namespace skin
