#pragma once
// What every save of a skin requires before it writes: the rules WriteSkin,
// CopySkin and SaveDocument share.
//
// Private to the save layer.

#include <string>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/picture_table.h"

namespace skin::detail {

// A document is written back only when its table holds every picture of the
// skin, and the directory, whose offsets get rewritten, lies in the carried
// header region (RequireDirectoryInHeaderRegion).
void RequireSavable(const SkinDocument& doc);
void RequireDirectoryInHeaderRegion(const THead& head);

// Refuses a target that is the opened skin under any name (a link, a
// relative path, another spelling): the source must never be replaced.
void RequireOtherFile(ByteStream& source, const std::string& targetPath);

// The file no longer holds what the save was planned from.
SkinError SourceChanged();

}  // namespace skin::detail
