/*
 * Words the messages for parts of a skin that overrun its file. Nothing is checked here: the
 * caller has already found the overrun and passes the positions to print.
 */
#include "skin_bounds.h"

#include "skin/skin_format.h"

namespace skin::detail {

namespace {
std::string text(uint64_t v) { return std::to_string(v); }
std::string pastTheEnd(uint64_t fileSize) { return "past the end of the file (" + text(fileSize) + " bytes)"; }
}  // namespace

std::string HeaderCutShort(uint64_t fileSize) {
    return "the file holds " + text(fileSize) + " bytes, fewer than the " + text(kHeaderSize) + "-byte header";
}

std::string DirectoryPastEnd(uint64_t directoryEnd, uint64_t fileSize) {
    return "the picture directory ends at " + text(directoryEnd) + ", " + pastTheEnd(fileSize);
}

std::string RecordHeaderPastEnd(uint64_t start, uint64_t fileSize) {
    return "record header at " + text(start) + " lies " + pastTheEnd(fileSize);
}

std::string RecordPastEnd(uint64_t start, uint32_t length, uint64_t end, uint64_t fileSize) {
    // The end is passed in, not derived from start and length, since the length leaves out part of
    // the record header.
    return "record at " + text(start) + " of length " + text(length) + " ends at " + text(end) + ", " +
           pastTheEnd(fileSize);
}

}  // namespace skin::detail
