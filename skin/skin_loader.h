#pragma once
#include <string>

#include "skin/observer.h"
#include "skin/picture_table.h"

namespace skin {

inline constexpr int kLoadOk = 0;
inline constexpr int kLoadCannotOpen = -1;
inline constexpr int kLoadTooManyPictures = -2;

// Loads the skin at path into doc (which must be empty): reports size, picture
// count, object count, progress range, then per picture its name and progress.
// Returns 0, -1 (cannot open) or -2 (more than 4096 pictures). Read and decode
// failures are raised; doc then keeps what was loaded (state Failed).
int LoadSkin(SkinDocument& doc, const std::string& path, SkinObserver& observer = silentObserver());

}  // namespace skin
