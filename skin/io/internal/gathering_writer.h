#pragma once
// Writes to a file in few system calls: small writes are copied into staging
// blocks, retained bytes (a picture's rows) are only pointed at, and all of
// them go out together, many pieces per system call where the system can
// gather them. Used by the save when its output is a plain file.
//
// Private to the core.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "native_file.h"
#include "skin/byte_stream.h"

namespace skin::detail {

class GatheringWriter final : public ByteStream {
public:
    // Writes from the file's current position on; the file is written only
    // through this stream until flush().
    explicit GatheringWriter(FileStream& file);

    size_t readSome(void* dst, size_t n) override;  // write-only: the read error
    void write(const void* src, size_t n) override;
    void writeRetained(const void* src, size_t n) override;
    // Writes out what is gathered, then moves as asked.
    uint64_t seek(int64_t offset, SeekOrigin origin) override;
    uint64_t position() const override { return position_; }
    uint64_t size() override;

    // Writes out everything gathered and leaves the file positioned after it.
    void flush();
    // System calls that wrote (for the benchmark's notes and the tests).
    size_t writeCalls() const { return writeCalls_; }

private:
    void add(const unsigned char* p, size_t n);

    FileStream& file_;
    uint64_t written_ = 0;   // file position of the first gathered byte
    uint64_t position_ = 0;  // file position after the last gathered byte
    std::vector<WritePiece> pieces_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;  // staging for copied writes
    size_t blockUsed_ = 0;
    size_t blockSize_ = 0;
    size_t staged_ = 0;  // bytes copied into blocks_
    size_t writeCalls_ = 0;
};

}  // namespace skin::detail
