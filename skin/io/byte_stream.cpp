#include "skin/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "native_file.h"
#include "skin/failure.h"

namespace skin {

namespace {
// Copies through memory move at most this much at a time: a buffer that stays
// in the processor's cache (256 KiB copied a 290 MiB skin faster than 1 or
// 4 MiB did).
constexpr size_t kCopyChunk = size_t{256} << 10;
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

// Copies inside the system where it can (see CopyBetweenFiles); returns how
// many bytes it copied. Only between the same places of a page: a copy
// inside the system from one place in a page to another writes every page of
// the target in two parts, which made both the copy and the sync that
// followed it a third slower than a copy through memory.
uint64_t copyBetween(FileStream& src, FileStream& dst, uint64_t n) {
    if (src.handle().file == detail::kNoFile || dst.handle().file == detail::kNoFile) return 0;
    // Seeking to the current position pushes out bytes still buffered.
    uint64_t in = src.seek(0, SeekOrigin::Current);
    uint64_t out = dst.seek(0, SeekOrigin::Current);
    if (in % detail::PageSize() != out % detail::PageSize()) return 0;
    const uint64_t moved = detail::CopyBetweenFiles(src.handle().file, in, dst.handle().file, out, n);
    src.seek(static_cast<int64_t>(in), SeekOrigin::Begin);
    dst.seek(static_cast<int64_t>(out), SeekOrigin::Begin);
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
        n -= copyBetween(*fromFile, *toFile, n);
        if (n == 0) return;
    }
    // Left uninitialised: every byte is read before it is written on, and
    // zeroing a chunk per copy showed in the extraction profile.
    const size_t chunkSize = static_cast<size_t>(std::min<uint64_t>(n, kCopyChunk));
    const std::unique_ptr<unsigned char[]> chunk(new unsigned char[chunkSize]);
    // The first step ends on a page boundary of the target, so that the
    // steps after it write whole pages.
    const size_t page = detail::PageSize();
    const size_t intoPage = static_cast<size_t>(position() % page);
    size_t first = intoPage == 0 ? chunkSize : page - intoPage;
    while (n > 0) {
        size_t step = static_cast<size_t>(std::min<uint64_t>(n, std::min(first, chunkSize)));
        first = chunkSize;
        src.read(chunk.get(), step);
        write(chunk.get(), step);
        n -= step;
    }
}

// ---- FileStream ----

FileStream::FileStream(const std::string& path, Mode mode) : path_(path) {
    if (mode == Mode::Read) {
        file_ = detail::OpenForReading(path);
        if (file_ == detail::kNoFile) throw cannotOpen(path, detail::LastFailureText());
        if (const auto identity = detail::IdentityOf(handle().file))
            readListing_ = detail::ListBeingRead(identity->volume, identity->fileHigh, identity->fileLow);
    } else {
        file_ = detail::CreateReplacing(path);
        if (file_ == detail::kNoFile) throw cannotCreate(path, detail::LastFailureText());
    }
}

FileStream::FileStream(detail::FileHandle file, std::string path) : path_(std::move(path)), file_(file.file) {}

detail::FileHandle FileStream::handle() const { return {static_cast<detail::NativeFile>(file_)}; }

void FileStream::rethrowNamingFile() const {
    try {
        throw;
    } catch (const SkinError& e) {
        if (e.kind() != FailureKind::Write || path_.empty()) throw;
        throw SkinError(FailureKind::Write, e.what(), e.reason().empty() ? path_ : path_ + ": " + e.reason());
    }
}

FileStream::~FileStream() {
    detail::UnlistBeingRead(readListing_);
    if (file_ != detail::kNoFile) {
        try {
            flushBuffer();
        } catch (...) {
            // A destructor cannot report; callers that care call close() first.
        }
        detail::CloseNative(handle().file);
    }
}

void FileStream::flushBuffer() {
    if (writeBuffer_.empty()) return;
    const size_t n = writeBuffer_.size();
    try {
        detail::WriteAllAt(handle().file, writeBuffer_.data(), n, position_ - n);
    } catch (...) {
        writeBuffer_.clear();
        rethrowNamingFile();
    }
    writeBuffer_.clear();
}

// Reads at most n bytes at position_ straight into dst; 0 only at the end.
size_t FileStream::readDirect(void* dst, size_t n) {
    const std::optional<size_t> got = detail::ReadAt(handle().file, dst, n, position_);
    if (!got) throw readError();
    return *got;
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
            // A failing read ahead reports nothing: the bytes asked for are read on their own below.
            const size_t filled =
                detail::ReadAt(handle().file, readAhead_.data(), kReadAheadSize, position_).value_or(0);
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
    if (file_ == detail::kNoFile) throw writeError();
    readAhead_.clear();  // what was read ahead may be written over
    const auto* p = static_cast<const unsigned char*>(src);
    if (writeBuffer_.size() + n <= kWriteBufferSize) {
        if (writeBuffer_.capacity() < kWriteBufferSize) writeBuffer_.reserve(kWriteBufferSize);
        writeBuffer_.insert(writeBuffer_.end(), p, p + n);
        position_ += n;
        return;
    }
    flushBuffer();
    try {
        detail::WriteAllAt(handle().file, p, n, position_);
    } catch (...) {
        rethrowNamingFile();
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
    return detail::SizeOf(handle().file);
}

void FileStream::flush() { flushBuffer(); }

void FileStream::flushToDisk() {
    flushBuffer();
    try {
        detail::SyncToDisk(handle().file);
    } catch (...) {
        rethrowNamingFile();
    }
}

void FileStream::close() {
    if (file_ == detail::kNoFile) return;
    detail::UnlistBeingRead(readListing_);
    readListing_ = 0;
    const detail::NativeFile file = handle().file;
    try {
        flushBuffer();
    } catch (...) {
        file_ = detail::kNoFile;
        detail::CloseNative(file);
        throw;
    }
    file_ = detail::kNoFile;
    if (!detail::CloseNative(file)) {
        const std::string reason = detail::LastFailureText();
        throw writeError(path_.empty() ? reason : path_ + ": " + reason);
    }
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
