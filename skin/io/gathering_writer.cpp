/*
 * Collects writes as a list of pieces and sends them out together at explicit offsets. Copied
 * writes go into staging blocks first, while retained ones are listed by pointer, so that memory
 * must stay unchanged until the next flush. Between flushes the list covers exactly the file bytes
 * from written_ to position_, which is why seeking and asking for the size both flush first.
 */
#include "gathering_writer.h"

#include <algorithm>
#include <cstring>

#include "skin/failure.h"

namespace skin::detail {

namespace {
constexpr size_t kBlockSize = size_t{256} << 10;
constexpr size_t kMaxStaged = size_t{8} << 20;  // copied bytes held before they are written out
}  // namespace

GatheringWriter::GatheringWriter(FileStream& file)
    : file_(file), written_(file.seek(0, SeekOrigin::Current)), position_(written_) {}

size_t GatheringWriter::readSome(void*, size_t) { throw readError(); }

void GatheringWriter::add(const unsigned char* p, size_t n) {
    if (n == 0) return;
    if (!pieces_.empty()) {
        WritePiece& last = pieces_.back();
        // Pieces adjacent in memory are adjacent in the file too, since pieces are listed in file
        // order, so one longer piece serves for both.
        if (static_cast<const unsigned char*>(last.iov_base) + last.iov_len == p) {
            last.iov_len += n;  // continues the previous piece (consecutive staged writes)
            position_ += n;
            return;
        }
    }
    if (pieces_.size() == kMaxWritePieces) flush();
    pieces_.push_back({const_cast<unsigned char*>(p), n});
    position_ += n;
}

void GatheringWriter::write(const void* src, size_t n) {
    if (n == 0) return;
    // Flushed before staging, never between staging and add(): a flush drops the blocks.
    if (staged_ + n > kMaxStaged || pieces_.size() == kMaxWritePieces) flush();
    // A flush leaves blockUsed_ and blockSize_ stale, so the empty check must come first. A write
    // larger than kBlockSize gets a block of its own size.
    if (blocks_.empty() || blockSize_ - blockUsed_ < n) {
        blockSize_ = std::max(kBlockSize, n);
        blocks_.emplace_back(new unsigned char[blockSize_]);
        blockUsed_ = 0;
    }
    unsigned char* at = blocks_.back().get() + blockUsed_;
    std::memcpy(at, src, n);
    blockUsed_ += n;
    staged_ += n;
    add(at, n);
}

void GatheringWriter::writeRetained(const void* src, size_t n) { add(static_cast<const unsigned char*>(src), n); }

void GatheringWriter::flush() {
    WritePiece* piece = pieces_.data();
    size_t left = pieces_.size();
    uint64_t at = written_;
    while (left > 0) {
        size_t w = 0;
        try {
            w = WriteGatheredAt(file_.handle().file, piece, left, at);
        } catch (...) {
            pieces_.clear();
            blocks_.clear();
            staged_ = 0;
            file_.rethrowNamingFile();
        }
        ++writeCalls_;
        at += w;
        // Skip the pieces written whole; a piece written in part goes on from where it stopped.
        size_t done = w;
        // With pieces of 100 and 50 bytes and w = 120, the first is skipped, done becomes 20, and
        // the second resumes 20 bytes in with 30 left.
        while (left > 0 && done >= piece->iov_len) {
            done -= piece->iov_len;
            ++piece;
            --left;
        }
        if (left > 0) {
            piece->iov_base = static_cast<unsigned char*>(piece->iov_base) + done;
            piece->iov_len -= done;
        }
    }
    pieces_.clear();
    blocks_.clear();
    staged_ = 0;
    written_ = position_;
    // The gathered writes took their offsets from at, so the stream's own position has to be
    // brought up to date here.
    file_.seek(static_cast<int64_t>(position_), SeekOrigin::Begin);
}

uint64_t GatheringWriter::seek(int64_t offset, SeekOrigin origin) {
    flush();
    position_ = written_ = file_.seek(offset, origin);
    return position_;
}

uint64_t GatheringWriter::size() {
    flush();
    return file_.size();
}

}  // namespace skin::detail
