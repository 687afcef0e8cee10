#pragma once
// How a part of a skin that lies beyond the end of its file is described:
// the same words for verify's findings and for the load's read error, which
// carries them as its reason.
//
// Private to the format layer.

#include <cstdint>
#include <string>

namespace skin::detail {

std::string HeaderCutShort(uint64_t fileSize);
std::string DirectoryPastEnd(uint64_t directoryEnd, uint64_t fileSize);
std::string RecordHeaderPastEnd(uint64_t start, uint64_t fileSize);
std::string RecordPastEnd(uint64_t start, uint32_t length, uint64_t end, uint64_t fileSize);

}  // namespace skin::detail
