#pragma once
// A stream that passes everything through to another stream and fails at a
// chosen write, the way a disk that fills up fails: the k-th write (counting
// from 1) stores the first half of its bytes and then raises the write error.

#include <cstddef>
#include <memory>

#include "skin/byte_stream.h"
#include "skin/failure.h"

namespace testsupport {

// Which write fails (0: none), and how many writes were seen; it outlives the
// stream, which the code under test owns.
struct WritePlan {
    size_t failAt = 0;
    size_t writes = 0;
};

class FailingStream final : public skin::ByteStream {
public:
    FailingStream(skin::ByteStream& inner, WritePlan& plan) : inner_(inner), plan_(plan) {}

    size_t readSome(void* dst, size_t n) override { return inner_.readSome(dst, n); }
    void write(const void* src, size_t n) override {
        if (++plan_.writes == plan_.failAt) {
            inner_.write(src, n / 2);
            throw skin::writeError();
        }
        inner_.write(src, n);
    }
    uint64_t seek(int64_t offset, skin::SeekOrigin origin) override { return inner_.seek(offset, origin); }
    uint64_t position() const override { return inner_.position(); }
    uint64_t size() override { return inner_.size(); }

private:
    skin::ByteStream& inner_;
    WritePlan& plan_;
};

// Wraps a stream the way WriteSkin's test seam asks for.
inline auto failingPer(WritePlan& plan) {
    return [&plan](skin::ByteStream& file) -> std::unique_ptr<skin::ByteStream> {
        return std::make_unique<FailingStream>(file, plan);
    };
}

}  // namespace testsupport
