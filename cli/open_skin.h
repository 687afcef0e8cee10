#pragma once
#include <cstdint>
#include <string>

#include "skin/observer.h"
#include "skin/picture_table.h"

namespace gcftool {

// Loads the skin at path, turning the refused load results into failures:
// "Cannot open file %s" and "Skin includes more than 4096 pictures.".
// Read and decode failures of the load are raised as they come. Returns the
// skin's size in bytes as the load reported it.
int64_t loadSkinOrFail(skin::SkinDocument& doc, const std::string& path);

}  // namespace gcftool
