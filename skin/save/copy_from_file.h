#pragma once
// The copy of a skin file both CopySkin and SaveDocument make.
//
// Private to the save layer.

#include <string>

#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/skin_copy.h"

namespace skin::detail {

// CopySkin(sourcePath, targetPath, replacementsFor, observer). When loaded is
// given, the file must still be the one that document was loaded from, not
// changed in any byte since (else SourceChanged), and a file that cannot be
// opened raises the open failure instead of returning CannotOpen.
CopyResult CopyFromFile(const std::string& sourcePath, const std::string& targetPath,
                        const ReplacementsFor& replacementsFor, SkinObserver& observer, const SkinDocument* loaded);

}  // namespace skin::detail
