#pragma once
// Seekable byte streams: a file on disk and a buffer in memory.
//
// Positions and sizes are 64-bit throughout, so skins beyond 2 GiB work.
// A short read is always an error ("Stream read error"); a write that cannot
// take all its bytes is "Stream write error".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace skin {

enum class SeekOrigin { Begin, Current, End };

class ByteStream {
public:
    virtual ~ByteStream() = default;
    ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    // Reads up to n bytes; returns how many were read (fewer only at the end).
    virtual size_t readSome(void* dst, size_t n) = 0;
    // Writes all n bytes or raises the write error.
    virtual void write(const void* src, size_t n) = 0;
    // The same for bytes the caller keeps, unchanged, until the stream is
    // flushed or destroyed (a picture's stored rows during a save): a stream
    // may gather them and write many at once without copying them. By
    // default they are written at once.
    virtual void writeRetained(const void* src, size_t n) { write(src, n); }
    // Moves the position; returns the new position. Seeking past the end is
    // allowed (a later write fills the gap with zeros).
    virtual uint64_t seek(int64_t offset, SeekOrigin origin) = 0;
    virtual uint64_t position() const = 0;
    virtual uint64_t size() = 0;

    // Reads exactly n bytes or raises the read error.
    void read(void* dst, size_t n);
    // Bytes between the position and the end (0 when positioned past the end).
    uint64_t remaining();
    // Copies the next n bytes of src to this stream. Raises the read error when
    // src holds fewer than n bytes, before any byte is copied or buffer sized.
    void copyFrom(ByteStream& src, uint64_t n);
};

namespace detail {
// The system's open file, as the core's native layer names it.
struct FileHandle;
}  // namespace detail

// A file opened for reading, or created anew (replacing) for writing.
// On Windows a file opened for reading may be read but not changed by others
// while it is open; Linux has no such lock, and it is not emulated.
class FileStream final : public ByteStream {
public:
    enum class Mode { Read, Create };
    // Raises "Cannot open file %s" or "Cannot create file %s". Paths are UTF-8.
    FileStream(const std::string& path, Mode mode);
    // Takes over a file opened for reading and writing (a file just created
    // by its owner); path names it in messages.
    FileStream(detail::FileHandle file, std::string path);
    ~FileStream() override;

    size_t readSome(void* dst, size_t n) override;
    void write(const void* src, size_t n) override;
    uint64_t seek(int64_t offset, SeekOrigin origin) override;
    uint64_t position() const override;
    uint64_t size() override;

    // Pushes buffered bytes to the file.
    void flush();
    // Pushes buffered bytes to the file and the file to the disk.
    void flushToDisk();
    // Closes the file, raising the write error if buffered bytes cannot be written.
    void close();
    const std::string& path() const { return path_; }
    detail::FileHandle handle() const;
    // Rethrows the write failure being handled with this file's name before
    // its reason ("Stream write error: x.gcf: No space left on device").
    [[noreturn]] void rethrowNamingFile() const;

private:
    void flushBuffer();
    size_t readDirect(void* dst, size_t n);

    std::string path_;
    std::intptr_t file_ = -1;  // a descriptor or a HANDLE; -1 when closed
    uint64_t position_ = 0;
    std::vector<unsigned char> writeBuffer_;  // pending bytes at position_ - size
    std::vector<unsigned char> readAhead_;    // the file's bytes from readStart_ on, read ahead for small reads
    uint64_t readStart_ = 0;
    uint64_t readListing_ = 0;  // listed as being read while open (files_being_read.h)
};

// A stream over an owned byte buffer.
class MemoryStream final : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    size_t readSome(void* dst, size_t n) override;
    void write(const void* src, size_t n) override;
    uint64_t seek(int64_t offset, SeekOrigin origin) override;
    uint64_t position() const override { return position_; }
    uint64_t size() override { return bytes_.size(); }

    std::vector<unsigned char>& bytes() { return bytes_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    std::vector<unsigned char> take() {
        position_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<unsigned char> bytes_;
    uint64_t position_ = 0;
};

// Little-endian fields, assembled byte by byte.
uint16_t readU16LE(ByteStream& s);
uint32_t readU32LE(ByteStream& s);
void writeU16LE(ByteStream& s, uint16_t v);
void writeU32LE(ByteStream& s, uint32_t v);

inline uint16_t loadU16LE(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t loadU32LE(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void storeU16LE(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void storeU32LE(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace skin
