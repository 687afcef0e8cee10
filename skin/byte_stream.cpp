#include "skin/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "skin/failure.h"

namespace skin {

namespace {
constexpr size_t kCopyChunk = size_t{1} << 20;  // copies move at most 1 MiB at a time
constexpr size_t kWriteBufferSize = size_t{64} << 10;
constexpr size_t kReadAheadSize = size_t{4} << 10;

// Resolves a seek request to an absolute position, refusing a negative result.
uint64_t resolveSeek(int64_t offset, SeekOrigin origin, uint64_t current, uint64_t size) {
    uint64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? current : size;
    if (offset < 0) {
        uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;
        if (back > base) throw readError();
        return base - back;
    }
    uint64_t forward = static_cast<uint64_t>(offset);
    if (forward > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - base) throw readError();
    return base + forward;
}

// Moves up to n bytes from src to dst inside the kernel (copy_file_range), so
// they are copied once, page cache to page cache, instead of read into a
// buffer and written out again. Returns how many bytes it moved. It stops at
// the first call that moves nothing or fails: some file systems copy nothing
// rather than refuse, and file systems that differ, overlapping ranges or a
// target that is not a regular file are refused. The caller copies the rest
// through a buffer, which also finds a source that ended early or a disk that
// is full and reports them as the read or write error they are.
uint64_t copyInKernel(FileStream& src, FileStream& dst, uint64_t n) {
    if (src.descriptor() < 0 || dst.descriptor() < 0) return 0;
    // Seeking to the current position pushes out bytes still buffered.
    auto in = static_cast<off_t>(src.seek(0, SeekOrigin::Current));
    auto out = static_cast<off_t>(dst.seek(0, SeekOrigin::Current));
    uint64_t moved = 0;
    while (moved < n) {
        const size_t step =
            static_cast<size_t>(std::min<uint64_t>(n - moved, std::numeric_limits<ssize_t>::max()));
        const ssize_t r = ::copy_file_range(src.descriptor(), &in, dst.descriptor(), &out, step, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        moved += static_cast<uint64_t>(r);
    }
    src.seek(in, SeekOrigin::Begin);
    dst.seek(out, SeekOrigin::Begin);
    return moved;
}
}  // namespace

// ---- ByteStream ----

void ByteStream::read(void* dst, size_t n) {
    auto* out = static_cast<unsigned char*>(dst);
    size_t got = 0;
    while (got < n) {
        size_t r = readSome(out + got, n - got);
        if (r == 0) throw readError();
        got += r;
    }
}

uint64_t ByteStream::remaining() {
    uint64_t total = size();
    uint64_t pos = position();
    return pos >= total ? 0 : total - pos;
}

void ByteStream::copyFrom(ByteStream& src, uint64_t n) {
    if (n == 0) return;
    if (src.remaining() < n) throw readError();
    auto* fromFile = dynamic_cast<FileStream*>(&src);
    auto* toFile = dynamic_cast<FileStream*>(this);
    if (fromFile && toFile) {
        n -= copyInKernel(*fromFile, *toFile, n);
        if (n == 0) return;
    }
    // Left uninitialised: every byte is read before it is written on, and
    // zeroing up to 1 MiB per copy showed in the extraction profile.
    const size_t chunkSize = static_cast<size_t>(std::min<uint64_t>(n, kCopyChunk));
    const std::unique_ptr<unsigned char[]> chunk(new unsigned char[chunkSize]);
    while (n > 0) {
        size_t step = static_cast<size_t>(std::min<uint64_t>(n, chunkSize));
        src.read(chunk.get(), step);
        write(chunk.get(), step);
        n -= step;
    }
}

// ---- FileStream ----

FileStream::FileStream(const std::string& path, Mode mode) : path_(path) {
    if (mode == Mode::Read) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw cannotOpen(path);
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw cannotOpen(path);
        }
    } else {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) throw cannotCreate(path);
    }
}

FileStream::FileStream(int descriptor, std::string path) : path_(std::move(path)), fd_(descriptor) {}

FileStream::~FileStream() {
    if (fd_ >= 0) {
        try {
            flushBuffer();
        } catch (...) {
            // A destructor cannot report; callers that care call close() first.
        }
        ::close(fd_);
    }
}

void FileStream::flushBuffer() {
    if (writeBuffer_.empty()) return;
    const unsigned char* p = writeBuffer_.data();
    size_t left = writeBuffer_.size();
    off_t at = static_cast<off_t>(position_ - left);
    while (left > 0) {
        ssize_t w = ::pwrite(fd_, p, left, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            writeBuffer_.clear();
            throw writeError();
        }
        p += w;
        at += w;
        left -= static_cast<size_t>(w);
    }
    writeBuffer_.clear();
}

// Reads at most n bytes at position_ straight into dst; 0 only at the end.
size_t FileStream::readDirect(void* dst, size_t n) {
    for (;;) {
        ssize_t r = ::pread(fd_, dst, n, static_cast<off_t>(position_));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw readError();
        return static_cast<size_t>(r);
    }
}

size_t FileStream::readSome(void* dst, size_t n) {
    flushBuffer();
    if (n == 0) return 0;
    auto* out = static_cast<unsigned char*>(dst);
    size_t got = 0;
    // Small reads (fields, directory entries, record headers) come from one
    // page read ahead: a walk over a skin makes several per record.
    if (position_ < readStart_ || position_ >= readStart_ + readAhead_.size()) {
        readAhead_.clear();
        if (n < kReadAheadSize) {
            readAhead_.resize(kReadAheadSize);
            size_t filled = 0;
            for (;;) {
                const ssize_t r = ::pread(fd_, readAhead_.data(), kReadAheadSize, static_cast<off_t>(position_));
                if (r < 0 && errno == EINTR) continue;
                // A failing read ahead reports nothing: the bytes asked for are read on their own below.
                filled = r < 0 ? 0 : static_cast<size_t>(r);
                break;
            }
            readAhead_.resize(filled);
            readStart_ = position_;
        }
    }
    if (position_ >= readStart_ && position_ < readStart_ + readAhead_.size()) {
        const auto offset = static_cast<size_t>(position_ - readStart_);
        got = std::min(n, readAhead_.size() - offset);
        std::memcpy(out, readAhead_.data() + offset, got);
        position_ += got;
        if (got == n) return got;
    }
    const size_t direct = readDirect(out + got, n - got);
    position_ += direct;
    return got + direct;
}

void FileStream::write(const void* src, size_t n) {
    if (fd_ < 0) throw writeError();
    readAhead_.clear();  // what was read ahead may be written over
    const auto* p = static_cast<const unsigned char*>(src);
    if (writeBuffer_.size() + n <= kWriteBufferSize) {
        if (writeBuffer_.capacity() < kWriteBufferSize) writeBuffer_.reserve(kWriteBufferSize);
        writeBuffer_.insert(writeBuffer_.end(), p, p + n);
        position_ += n;
        return;
    }
    flushBuffer();
    off_t at = static_cast<off_t>(position_);
    size_t left = n;
    while (left > 0) {
        ssize_t w = ::pwrite(fd_, p, left, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) throw writeError();
        p += w;
        at += w;
        left -= static_cast<size_t>(w);
    }
    position_ += n;
}

uint64_t FileStream::seek(int64_t offset, SeekOrigin origin) {
    flushBuffer();
    // Bytes read ahead serve only the reads that follow one another: after a
    // seek the file is read afresh, so a file changed meanwhile is seen.
    readAhead_.clear();
    uint64_t fileSize = origin == SeekOrigin::End ? size() : 0;
    position_ = resolveSeek(offset, origin, position_, fileSize);
    return position_;
}

uint64_t FileStream::position() const { return position_; }

uint64_t FileStream::size() {
    flushBuffer();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw readError();
    return static_cast<uint64_t>(st.st_size);
}

void FileStream::flushToDisk() {
    flushBuffer();
    if (::fsync(fd_) != 0) throw writeError();
}

void FileStream::close() {
    if (fd_ < 0) return;
    int fd = fd_;
    try {
        flushBuffer();
    } catch (...) {
        fd_ = -1;
        ::close(fd);
        throw;
    }
    fd_ = -1;
    if (::close(fd) != 0) throw writeError();
}

// ---- MemoryStream ----

size_t MemoryStream::readSome(void* dst, size_t n) {
    if (position_ >= bytes_.size()) return 0;
    size_t avail = static_cast<size_t>(bytes_.size() - position_);
    size_t take = std::min(n, avail);
    std::memcpy(dst, bytes_.data() + position_, take);
    position_ += take;
    return take;
}

void MemoryStream::write(const void* src, size_t n) {
    if (n == 0) return;
    // A memory stream never grows beyond what the address space can hold.
    if (position_ > std::numeric_limits<size_t>::max() - n) throw writeError();
    uint64_t end = position_ + n;
    if (end > bytes_.size()) bytes_.resize(static_cast<size_t>(end));
    std::memcpy(bytes_.data() + position_, src, n);
    position_ = end;
}

uint64_t MemoryStream::seek(int64_t offset, SeekOrigin origin) {
    position_ = resolveSeek(offset, origin, position_, bytes_.size());
    return position_;
}

// ---- little-endian fields ----

uint16_t readU16LE(ByteStream& s) {
    unsigned char b[2];
    s.read(b, 2);
    return loadU16LE(b);
}
uint32_t readU32LE(ByteStream& s) {
    unsigned char b[4];
    s.read(b, 4);
    return loadU32LE(b);
}
void writeU16LE(ByteStream& s, uint16_t v) {
    unsigned char b[2];
    storeU16LE(b, v);
    s.write(b, 2);
}
void writeU32LE(ByteStream& s, uint32_t v) {
    unsigned char b[4];
    storeU32LE(b, v);
    s.write(b, 4);
}

}  // namespace skin
