#pragma once
// A skin file as the walks that read only the records' headers see it: its
// size taken once, its bytes read a window at a time into one of two
// windows, the one used longest ago replaced. Going from a record back to
// the directory then reads nothing again, and short records that follow one
// another come in one read; a read of a window or more goes to the file.
// Private to the save layer.

#include <cstdint>
#include <memory>

#include "skin/byte_stream.h"

namespace skin::detail {

class WindowedSource final : public ByteStream {
public:
    // Windows of window bytes: about what is read at each place.
    WindowedSource(FileStream& file, size_t window);

    size_t readSome(void* dst, size_t n) override;
    void write(const void*, size_t) override;
    uint64_t seek(int64_t offset, SeekOrigin origin) override;
    uint64_t position() const override { return position_; }
    uint64_t size() override { return size_; }

private:
    struct Window {
        uint64_t start = 0;
        std::unique_ptr<unsigned char[]> bytes;  // window bytes, never cleared
        size_t length = 0;
        uint64_t lastUse = 0;
    };

    Window* windowAt(uint64_t at);
    Window* fill(uint64_t at);

    FileStream& file_;
    size_t window_;
    uint64_t size_;
    uint64_t position_ = 0;
    Window windows_[2];
    uint64_t uses_ = 0;
};

}  // namespace skin::detail
