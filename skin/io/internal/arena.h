#pragma once
// A block the load reads records into, bounded by the file: the records
// together may not exceed it (the load's bound). Not zero-filled, since every
// byte handed out is read into before it is used.
// Large arenas are aligned to 2 MiB and advised for transparent huge pages,
// so that filling them costs one page fault per 2 MiB rather than per 4 KiB;
// without huge pages they work the same.
//
// Private to the core.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace skin::detail {

class Arena {
public:
    // An arena of capacity bytes (at least 1), owned by the shared pointer
    // that the pictures' views keep.
    static std::shared_ptr<Arena> create(uint64_t capacity);
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // The next n bytes; the read error when fewer are left.
    unsigned char* take(size_t n);
    size_t left() const { return capacity_ - used_; }
    uint64_t capacity() const { return capacity_; }
    bool hugePagesAdvised() const { return advised_; }

private:
    Arena() = default;
    unsigned char* bytes_ = nullptr;
    size_t capacity_ = 0;
    size_t used_ = 0;
    size_t alignment_ = 0;  // 0: plain new[]
    bool advised_ = false;
};

}  // namespace skin::detail
