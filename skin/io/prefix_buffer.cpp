#include "prefix_buffer.h"

#include <limits>
#include <new>

#include "native_file.h"

namespace skin::detail {

namespace {
size_t wholePages(uint64_t n) {
    const size_t page = PageSize();
    if (n > std::numeric_limits<size_t>::max() - page) throw std::bad_alloc();
    return static_cast<size_t>((n + page - 1) / page * page);
}
}  // namespace

PrefixBuffer::~PrefixBuffer() {
    if (base_) ReleaseAddressSpace(base_, reserved_);
}

unsigned char* PrefixBuffer::prepare(uint64_t size, size_t usable) {
    // At least one page, so that an empty range has a start too.
    const size_t needed = wholePages(size == 0 ? 1 : size);
    if (needed > reserved_) {
        if (base_) ReleaseAddressSpace(base_, reserved_);
        base_ = nullptr;
        reserved_ = committed_ = 0;
        void* at = ReserveAddressSpace(needed);
        if (!at) throw std::bad_alloc();
        base_ = static_cast<unsigned char*>(at);
        reserved_ = needed;
    }
    // Exactly the pages the usable bytes need: those beyond, usable for an
    // earlier range, are closed again.
    const size_t pages = wholePages(usable);
    if (pages > committed_ && !CommitPages(base_ + committed_, pages - committed_)) throw std::bad_alloc();
    if (pages < committed_) DecommitPages(base_ + pages, committed_ - pages);
    committed_ = pages;
    return base_;
}

}  // namespace skin::detail
