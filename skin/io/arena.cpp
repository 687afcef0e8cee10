#include "arena.h"

#include <limits>
#include <new>

#include "native_file.h"
#include "skin/failure.h"

namespace skin::detail {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
// Below this the alignment's slack is not worth it: small skins (and every
// fuzz input) take a plain block of their size.
constexpr uint64_t kHugePageMinimum = uint64_t{4} << 20;
}  // namespace

std::shared_ptr<Arena> Arena::create(uint64_t capacity) {
    if (capacity == 0) capacity = 1;
    // A file larger than the address space cannot be held whatever the records say.
    if (capacity > std::numeric_limits<size_t>::max() - kHugePage) throw std::bad_alloc();
    std::shared_ptr<Arena> arena(new Arena);
    arena->capacity_ = static_cast<size_t>(capacity);
    if (capacity >= kHugePageMinimum) {
        // Rounded up to whole huge pages so that the last one can be one too.
        const size_t rounded = (arena->capacity_ + kHugePage - 1) / kHugePage * kHugePage;
        arena->bytes_ = static_cast<unsigned char*>(::operator new (rounded, std::align_val_t{kHugePage}));
        arena->alignment_ = kHugePage;
        // Advice only: without transparent huge pages the arena fills 4 KiB at a time.
        arena->advised_ = AdviseHugePages(arena->bytes_, rounded);
    } else {
        arena->bytes_ = new unsigned char[arena->capacity_];
    }
    return arena;
}

Arena::~Arena() {
    if (alignment_ != 0) {
        ::operator delete (bytes_, std::align_val_t{alignment_});
    } else {
        delete[] bytes_;
    }
}

unsigned char* Arena::take(size_t n) {
    if (n > capacity_ - used_) throw readError();
    unsigned char* at = bytes_ + used_;
    used_ += n;
    return at;
}

}  // namespace skin::detail
