/*
 * Moves file bytes with direct POSIX calls: whole files into memory, buffers out to files, and
 * ranges from file to file inside the kernel. The loops share one pattern, in which a short
 * transfer advances the position, EINTR repeats the call, and an error goes to fail, which ends
 * the process. A function that returns has therefore moved the full length it was given or
 * measured, and callers have no error result to check. The two synced copies also share an order
 * of steps: fill a temporary file, fsync it, then rename it over the target.
 */
#include "baselines.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace bench {

namespace {

// One write may take only part of the buffer, so p and n move on by what was accepted. A result of
// 0 counts as a failure, which keeps the loop from spinning without progress.
void writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) fail("write failed");
        p += w;
        n -= static_cast<size_t>(w);
    }
}

}  // namespace

// Reads errno, so call it before anything else can overwrite the value. std::exit does not unwind
// the stack: descriptors are left to the system, and a half-written temporary file stays on disk
// until the next run truncates it.
void fail(const std::string& what) {
    std::fprintf(stderr, "skin-bench: %s (%s)\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

FileBytes readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("cannot stat " + path);
    FileBytes file;
    // The size is fixed here. Bytes appended later are not read, and a file that shrinks during
    // the loop makes pread return 0, which ends in fail.
    file.size = static_cast<uint64_t>(st.st_size);
    file.bytes.reset(new unsigned char[file.size]);
    uint64_t got = 0;
    while (got < file.size) {
        const ssize_t r = ::pread(fd, file.bytes.get() + got, file.size - got, static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fail("read failed");
        got += static_cast<uint64_t>(r);
    }
    ::close(fd);
    return file;
}

namespace {
constexpr size_t kHugePage = size_t{2} << 20;

void readAll(int fd, unsigned char* into, uint64_t size) {
    uint64_t got = 0;
    while (got < size) {
        const ssize_t r = ::pread(fd, into + got, size - got, static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fail("read failed");
        got += static_cast<uint64_t>(r);
    }
}

// The source position travels in the local variable at, so the offset of in itself never moves and
// ranges may come in any order. The null output offset makes the kernel advance out, so successive
// calls append. A range reaching past the end of the source gets 0 from the call and fails; a
// length of 0 copies nothing.
void copyRange(int in, uint64_t offset, uint64_t length, int out) {
    auto at = static_cast<off_t>(offset);
    while (length > 0) {
        const ssize_t r = ::copy_file_range(in, &at, out, nullptr, length, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fail("copy failed");
        length -= static_cast<uint64_t>(r);
    }
}
}  // namespace

void warmPageCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open " + path);
    std::vector<unsigned char> buffer(size_t{1} << 20);
    for (;;) {
        const ssize_t r = ::read(fd, buffer.data(), buffer.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) fail("read failed");
        if (r == 0) break;
    }
    ::close(fd);
}

HugeBytes::HugeBytes(HugeBytes&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), size(std::exchange(other.size, 0)) {}
// Swapping hands the old buffer to other, whose destructor releases it, so each buffer keeps
// exactly one owner.
HugeBytes& HugeBytes::operator=(HugeBytes&& other) noexcept {
    std::swap(bytes, other.bytes);
    std::swap(size, other.size);
    return *this;
}
HugeBytes::~HugeBytes() {
    // The alignment must equal the one given to operator new in readWholeFileHuge, because aligned
    // storage has to be released through the matching aligned form.
    if (bytes) ::operator delete (bytes, std::align_val_t{kHugePage});
}

HugeBytes readWholeFileHuge(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("cannot stat " + path);
    HugeBytes file;
    file.size = static_cast<uint64_t>(st.st_size);
    // Rounds up to whole huge pages and adds one more: 5 MiB becomes 6 + 2 = 8 MiB, and an empty
    // file still gets 2 MiB. Only the first file.size bytes are filled.
    const size_t rounded = (file.size + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    file.bytes = static_cast<unsigned char*>(::operator new (rounded, std::align_val_t{kHugePage}));
    ::madvise(file.bytes, rounded, MADV_HUGEPAGE);
    readAll(fd, file.bytes, file.size);
    ::close(fd);
    return file;
}

void copyRangesSynced(const std::string& source, const std::vector<ByteRange>& ranges, const std::string& target) {
    const std::string temporary = target + ".copying";
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("cannot open " + source);
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) fail("cannot create " + temporary);
    // The output position carries over between calls, so the ranges land back to back in list
    // order: {100, 10} then {0, 5} gives 15 bytes, starting with source byte 100.
    for (const ByteRange& r : ranges) copyRange(in, r.offset, r.length, out);
    if (::fsync(out) != 0) fail("fsync failed");
    ::close(out);
    ::close(in);
    // The temporary name only adds a suffix to target, so both lie in one folder and rename can
    // replace the target in a single step. Until then the old target is untouched.
    if (::rename(temporary.c_str(), target.c_str()) != 0) fail("rename failed");
}

void copyFileSynced(const std::string& source, const std::string& target) {
    const std::string temporary = target + ".copying";
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("cannot open " + source);
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) fail("cannot create " + temporary);
    // As cp does: the kernel moves the bytes between the two page caches.
    struct stat st {};
    if (::fstat(in, &st) != 0) fail("cannot stat " + source);
    auto left = static_cast<uint64_t>(st.st_size);
    while (left > 0) {
        const ssize_t r = ::copy_file_range(in, nullptr, out, nullptr, left, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fail("copy failed");
        left -= static_cast<uint64_t>(r);
    }
    if (::fsync(out) != 0) fail("fsync failed");
    ::close(out);
    ::close(in);
    if (::rename(temporary.c_str(), target.c_str()) != 0) fail("rename failed");
}

void writeFiles(const std::string& folder, const std::vector<std::vector<unsigned char>>& files) {
    // An existing folder is fine, but only the last path component is created, so its parent must
    // exist.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) fail("cannot create " + folder);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = folder + "/Img-" + std::to_string(i + 1) + ".bmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) fail("cannot create " + path);
        writeAll(fd, files[i].data(), files[i].size());
        ::close(fd);
    }
}

void copyRanges(const std::string& source, const std::vector<ByteRange>& ranges, const std::string& folder,
                bool renameIntoPlace) {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) fail("cannot create " + folder);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("cannot open " + source);
    for (size_t i = 0; i < ranges.size(); ++i) {
        const std::string path = folder + "/Img-" + std::to_string(i + 1) + ".bmp";
        // For i = 0 the data goes to ".Img-1.bmp.part" and then becomes "Img-1.bmp"; without
        // renameIntoPlace it is written under the final name directly. Neither way calls fsync.
        const std::string written = renameIntoPlace ? folder + "/.Img-" + std::to_string(i + 1) + ".bmp.part" : path;
        const int out = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0) fail("cannot create " + written);
        copyRange(in, ranges[i].offset, ranges[i].length, out);
        ::close(out);
        if (renameIntoPlace && ::rename(written.c_str(), path.c_str()) != 0) fail("rename failed");
    }
    ::close(in);
}

}  // namespace bench
