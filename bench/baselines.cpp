#include "baselines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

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
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) fail("cannot create " + folder);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = folder + "/Img-" + std::to_string(i + 1) + ".bmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) fail("cannot create " + path);
        writeAll(fd, files[i].data(), files[i].size());
        ::close(fd);
    }
}

void copyRanges(const std::string& source, const std::vector<ByteRange>& ranges, const std::string& folder) {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) fail("cannot create " + folder);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("cannot open " + source);
    for (size_t i = 0; i < ranges.size(); ++i) {
        const std::string path = folder + "/Img-" + std::to_string(i + 1) + ".bmp";
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0) fail("cannot create " + path);
        auto at = static_cast<off_t>(ranges[i].offset);
        uint64_t left = ranges[i].length;
        while (left > 0) {
            const ssize_t r = ::copy_file_range(in, &at, out, nullptr, left, 0);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) fail("copy failed");
            left -= static_cast<uint64_t>(r);
        }
        ::close(out);
    }
    ::close(in);
}

}  // namespace bench
