#pragma once
// Room for a byte range of which only the start is ever read: address space
// for the whole range, but memory only behind its first bytes. Touching the
// rest stops the program, so code handed such a range can never act on bytes
// that were not read into it. Reused from range to range; the address space
// grows to the longest range and is given back with the buffer.
//
// Private to the core.

#include <cstddef>
#include <cstdint>

namespace skin::detail {

class PrefixBuffer {
public:
    PrefixBuffer() = default;
    ~PrefixBuffer();
    PrefixBuffer(const PrefixBuffer&) = delete;
    PrefixBuffer& operator=(const PrefixBuffer&) = delete;

    // The start of a range of size bytes whose first usable bytes (at most
    // size) may be read and written; what they held before is undefined.
    // Raises std::bad_alloc when the address space cannot be had.
    unsigned char* prepare(uint64_t size, size_t usable);

private:
    unsigned char* base_ = nullptr;
    size_t reserved_ = 0;
    size_t committed_ = 0;  // whole pages from base_ on
};

}  // namespace skin::detail
