#pragma once
// The save of a loaded skin: the window's Save as and gcftool's import,
// carry and apply all write a document through SaveDocument.

#include <string>

#include "skin/observer.h"
#include "skin/picture_table.h"

namespace skin {

// Writes to target what WriteSkin(document, document.path(), target) writes,
// byte for byte: the header region as the skin file holds it, then one record
// per entry, the directory's offsets rewritten. The records stored unchanged
// are copied from the skin file (inside the system where it can); only the
// replaced pictures, the headers normalisation rewrites and the directory are
// encoded in memory.
//
// Refuses before anything is written what WriteSkin refuses: a document not
// loaded completely, a directory past the data start, a record that would
// start at 4 GiB or beyond, a target that is the skin file under any name.
// The skin file is read again from document.path(); a file that cannot be
// opened raises the system's open failure, and one changed in any byte since
// the load, or while it is read, is not committed: "The skin file has
// changed since it was opened; it cannot be saved.". The target appears only
// complete, synced, in one step; an existing one keeps its content until
// then. Reports the progress range (0 to the picture count) and, after each
// record, the position. Once written, the document's replacements count as
// saved.
void SaveDocument(const SkinDocument& document, const std::string& target, SkinObserver& observer = silentObserver());

}  // namespace skin
