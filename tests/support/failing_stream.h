#pragma once
// A stream that passes everything through to another stream and fails the way
// a disk does: at a chosen write (counting from 1) it stores the first half of
// that write's bytes and raises the write error, as a disk that fills up; and
// once a chosen number of bytes has been read, every further read raises the
// read error, as a disk with a bad sector.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "skin/byte_stream.h"
#include "skin/failure.h"

namespace testsupport {

// Which write fails (0: none), after how many read bytes reads fail (none:
// never), and what was seen; it outlives the stream, which the code under
// test may own.
struct FaultPlan {
    size_t failAt = 0;
    std::optional<uint64_t> readLimit{};
    size_t writes = 0;
    uint64_t bytesRead = 0;
};
using WritePlan = FaultPlan;

class FailingStream final : public skin::ByteStream {
public:
    FailingStream(skin::ByteStream& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}

    size_t readSome(void* dst, size_t n) override {
        if (plan_.readLimit && n > 0) {
            const uint64_t left = *plan_.readLimit - std::min(*plan_.readLimit, plan_.bytesRead);
            if (left == 0) throw skin::readError();
            n = static_cast<size_t>(std::min<uint64_t>(n, left));
        }
        const size_t got = inner_.readSome(dst, n);
        plan_.bytesRead += got;
        return got;
    }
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
    FaultPlan& plan_;
};

// Wraps a stream the way WriteSkin's test seam asks for.
inline auto failingPer(FaultPlan& plan) {
    return [&plan](skin::ByteStream& file) -> std::unique_ptr<skin::ByteStream> {
        return std::make_unique<FailingStream>(file, plan);
    };
}

}  // namespace testsupport
