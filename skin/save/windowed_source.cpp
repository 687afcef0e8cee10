/*
 * Serves reads from a file through two cached windows while keeping a position of its own. Seeking
 * only changes that position; the file is touched when readSome finds no window over it. Both the
 * direct read and fill seek the file first, so neither relies on where an earlier call left it.
 */
#include "windowed_source.h"

#include <algorithm>
#include <cstring>

#include "skin/failure.h"

namespace skin::detail {

WindowedSource::WindowedSource(FileStream& file, size_t window) : file_(file), window_(window), size_(file.size()) {}

size_t WindowedSource::readSome(void* dst, size_t n) {
    // Also keeps at below size_ in fill, where size_ - at would otherwise wrap.
    if (n == 0 || position_ >= size_) return 0;
    Window* window = windowAt(position_);
    if (!window && n >= window_) {
        // Too long for a window: read where it lies.
        file_.seek(static_cast<int64_t>(position_), SeekOrigin::Begin);
        const size_t got = file_.readSome(dst, n);
        position_ += got;
        return got;
    }
    if (!window) window = fill(position_);
    const auto offset = static_cast<size_t>(position_ - window->start);
    // Stops at the window's end: with start 1000, length 512 and position 1500, a request for 40
    // bytes gets 12, and the caller must ask again.
    const size_t got = std::min(n, window->length - offset);
    std::memcpy(dst, window->bytes.get() + offset, got);
    position_ += got;
    return got;
}

void WindowedSource::write(const void*, size_t) { throw writeError(); }

uint64_t WindowedSource::seek(int64_t offset, SeekOrigin origin) {
    const uint64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : size_;
    // Adding 1 before negating keeps the most negative offset from overflowing; -5 becomes 4 + 1.
    // Seeking past the end is allowed, and reads there return 0.
    if (offset < 0 && static_cast<uint64_t>(-(offset + 1)) + 1 > base) throw readError();
    position_ = offset < 0 ? base - (static_cast<uint64_t>(-(offset + 1)) + 1) : base + static_cast<uint64_t>(offset);
    return position_;
}

WindowedSource::Window* WindowedSource::windowAt(uint64_t at) {
    for (Window& w : windows_) {
        // An unfilled window has length 0 and so matches nothing.
        if (at >= w.start && at - w.start < w.length) {
            w.lastUse = ++uses_;
            return &w;
        }
    }
    return nullptr;
}

WindowedSource::Window* WindowedSource::fill(uint64_t at) {
    Window& w = windows_[0].lastUse <= windows_[1].lastUse ? windows_[0] : windows_[1];
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(window_, size_ - at));
    if (!w.bytes) w.bytes = std::make_unique_for_overwrite<unsigned char[]>(window_);
    file_.seek(static_cast<int64_t>(at), SeekOrigin::Begin);
    size_t got = 0;
    while (got < wanted) {
        const size_t r = file_.readSome(w.bytes.get() + got, wanted - got);
        if (r == 0) break;
        got += r;
    }
    w.length = got;  // a file cut meanwhile ends the window early
    if (got == 0) throw readError();
    w.start = at;
    w.lastUse = ++uses_;
    return &w;
}

}  // namespace skin::detail
