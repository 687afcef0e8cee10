#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "native_file.h"
#include "skin/failure.h"
#include "skin/utf8_path.h"

namespace skin::detail {

const size_t kMaxWritePieces = IOV_MAX;

namespace {
// Why the last open for reading refused what it found, when the system's
// error code cannot say it: a named pipe, a device or a socket.
thread_local const char* tRefusedKind = nullptr;

// What a file that is not a regular file is, in a few words; nullptr for a
// regular file. A folder has the system's own code (EISDIR).
const char* notARegularFile(mode_t mode) {
    if (S_ISREG(mode) || S_ISDIR(mode)) return nullptr;
    if (S_ISFIFO(mode)) return kIsANamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return kIsADevice;
    if (S_ISSOCK(mode)) return kIsASocket;
    return kNotARegularFile;
}
}  // namespace

// Opened without blocking, so that a named pipe with no writer (or a device
// that waits for one) is refused at once instead of hanging the first read;
// reads of the regular file it must be then block as usual.
NativeFile OpenForReading(const std::string& path) {
    tRefusedKind = nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A socket cannot be opened at all (ENXIO): say what it is.
        struct stat st {};
        if (errno == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            tRefusedKind = kIsASocket;
            errno = EINVAL;
        }
        return kNoFile;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    const char* kind = known ? notARegularFile(st.st_mode) : nullptr;
    if (!known || S_ISDIR(st.st_mode) || kind != nullptr ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = !known ? errno : S_ISDIR(st.st_mode) ? EISDIR : kind != nullptr ? EINVAL : errno;
        ::close(fd);
        tRefusedKind = kind;
        errno = error;
        return kNoFile;
    }
    return fd;
}

NativeFile CreateReplacing(const std::string& path) {
    tRefusedKind = nullptr;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? kNoFile : fd;
}

NativeFile CreateExclusive(const std::string& path, bool& exists) {
    tRefusedKind = nullptr;
    // The ordinary mode of a new file (0666 less the umask).
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    exists = fd < 0 && errno == EEXIST;
    return fd < 0 ? kNoFile : fd;
}

std::string LastFailureText() {
    const int error = errno;
    if (error == EISDIR) return kIsAFolder;
    if (error == EINVAL && tRefusedKind != nullptr) return tRefusedKind;
    if (error == ELOOP) return kTooManyLinks;
    return std::generic_category().message(error);
}

bool CloseNative(NativeFile file) { return ::close(file) == 0; }

std::optional<size_t> ReadAt(NativeFile file, void* dst, size_t n, uint64_t offset) {
    for (;;) {
        const ssize_t r = ::pread(file, dst, n, static_cast<off_t>(offset));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return std::nullopt;
        return static_cast<size_t>(r);
    }
}

void WriteAllAt(NativeFile file, const void* src, size_t n, uint64_t offset) {
    const auto* p = static_cast<const unsigned char*>(src);
    auto at = static_cast<off_t>(offset);
    while (n > 0) {
        const ssize_t w = ::pwrite(file, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) throw writeError(LastFailureText());
        if (w == 0) throw writeError();
        p += w;
        at += w;
        n -= static_cast<size_t>(w);
    }
}

size_t WriteGatheredAt(NativeFile file, const WritePiece* pieces, size_t count, uint64_t offset) {
    const int pieceCount = static_cast<int>(std::min(count, kMaxWritePieces));
    for (;;) {
        const ssize_t w = ::pwritev(file, pieces, pieceCount, static_cast<off_t>(offset));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) throw writeError(LastFailureText());
        if (w == 0) throw writeError();
        return static_cast<size_t>(w);
    }
}

uint64_t SizeOf(NativeFile file) {
    struct stat st {};
    if (::fstat(file, &st) != 0) throw readError();
    return static_cast<uint64_t>(st.st_size);
}

void SyncToDisk(NativeFile file) {
    if (::fsync(file) != 0) throw writeError(LastFailureText());
}

// copy_file_range copies page cache to page cache inside the kernel instead
// of reading into a buffer and writing out again. It stops at the first call
// that moves nothing or fails: some file systems copy nothing rather than
// refuse, and file systems that differ, overlapping ranges or a target that
// is not a regular file are refused. The caller copies the rest through a
// buffer, which also finds a source that ended early or a disk that is full
// and reports them as the read or write error they are.
uint64_t CopyBetweenFiles(NativeFile from, uint64_t& fromOffset, NativeFile to, uint64_t& toOffset, uint64_t n) {
    auto in = static_cast<off_t>(fromOffset);
    auto out = static_cast<off_t>(toOffset);
    uint64_t moved = 0;
    while (moved < n) {
        const size_t step = static_cast<size_t>(std::min<uint64_t>(n - moved, std::numeric_limits<ssize_t>::max()));
        const ssize_t r = ::copy_file_range(from, &in, to, &out, step, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        moved += static_cast<uint64_t>(r);
    }
    fromOffset = static_cast<uint64_t>(in);
    toOffset = static_cast<uint64_t>(out);
    return moved;
}

std::optional<FileIdentity> IdentityOf(NativeFile file) {
    struct stat st {};
    if (::fstat(file, &st) != 0) return std::nullopt;
    return FileIdentity{.volume = st.st_dev, .fileHigh = 0, .fileLow = st.st_ino};
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{.volume = st.st_dev, .fileHigh = 0, .fileLow = st.st_ino};
}

bool MoveReplacing(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// A named temporary file stays until removed by name: it is closed, then moved.
const bool kPublishWhileOpen = false;

bool PublishOpen(NativeFile, const std::string&) {
    errno = ENOTSUP;
    return false;
}

// File systems that cannot sync a folder (EINVAL) keep their entries by other means.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw writeError();
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL) throw writeError();
}

// A link at the name lends nothing: it is replaced, not its file.
void CopyPermissions(NativeFile file, const std::string& from) {
    struct stat existing {};
    if (::lstat(from.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        (void)::fchmod(file, existing.st_mode & 07777);
    }
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

#ifdef O_TMPFILE
NativeFile CreateUnnamed(const std::string& folder) {
    // The file is given its name through /proc; where that is missing (a
    // chroot, a container without it) a finished file could not be named.
    static const bool nameable = ::access("/proc/self/fd", X_OK) == 0;
    if (!nameable) return kNoFile;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    return fd < 0 ? kNoFile : fd;
}

bool LinkUnnamed(NativeFile file, const std::string& path, bool& exists) {
    char name[32];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", file);
    const bool linked = ::linkat(AT_FDCWD, name, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    exists = !linked && errno == EEXIST;
    return linked;
}
#else
NativeFile CreateUnnamed(const std::string&) { return kNoFile; }

bool LinkUnnamed(NativeFile, const std::string&, bool& exists) {
    exists = false;
    return false;
}
#endif

void RemoveFileWhileInterrupted(const char* path) noexcept { ::unlink(path); }

namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};
std::atomic<void (*)() noexcept> interruptCleanup{nullptr};

void onInterruption(int signal) {
    if (const auto cleanup = interruptCleanup.load()) cleanup();
    // SA_RESETHAND has put the default action back: raised again, the signal
    // ends the program once this handler returns, with the status a shell
    // expects of it.
    ::raise(signal);
}

}  // namespace

void CallWhenInterrupted(void (*cleanup)() noexcept) {
    interruptCleanup.store(cleanup);
    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    for (const int s : kInterruptions) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESETHAND;
    for (const int s : kInterruptions) {
        // A signal ignored from the start (nohup, a background job) stays ignored.
        struct sigaction previous {};
        if (::sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
}

void BeginPendingFileChange() noexcept {}
void EndPendingFileChange() noexcept {}

void* ReserveAddressSpace(size_t n) {
    void* at = ::mmap(nullptr, n, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return at == MAP_FAILED ? nullptr : at;
}

bool CommitPages(void* at, size_t n) { return ::mprotect(at, n, PROT_READ | PROT_WRITE) == 0; }

void DecommitPages(void* at, size_t n) { ::mprotect(at, n, PROT_NONE); }

void ReleaseAddressSpace(void* base, size_t n) { ::munmap(base, n); }

size_t PageSize() {
    static const auto size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

bool AdviseHugePages(void* bytes, size_t n) {
#ifdef __linux__
    return ::madvise(bytes, n, MADV_HUGEPAGE) == 0;
#else
    (void)bytes;
    (void)n;
    return false;
#endif
}

std::optional<FileStamp> StampOf(NativeFile file) {
    struct stat st {};
    if (::fstat(file, &st) != 0) return std::nullopt;
    constexpr int64_t kBillion = 1000000000;
    return FileStamp{.volume = st.st_dev,
                     .fileHigh = 0,
                     .fileLow = st.st_ino,
                     .size = static_cast<uint64_t>(st.st_size),
                     .modified = static_cast<int64_t>(st.st_mtim.tv_sec) * kBillion + st.st_mtim.tv_nsec,
                     .changed = static_cast<int64_t>(st.st_ctim.tv_sec) * kBillion + st.st_ctim.tv_nsec};
}

// An exclusive lock, which the system drops with the last descriptor of the
// open file: a killed writer's file is held no more. The descriptor
// duplicated here keeps it after the writer closes its own, until the file
// is in place.
NativeFile HoldWhileWritten(NativeFile file) {
    const int held = ::fcntl(file, F_DUPFD_CLOEXEC, 0);
    if (held < 0) return kNoFile;
    if (::flock(held, LOCK_EX | LOCK_NB) != 0) {
        ::close(held);
        return kNoFile;
    }
    return held;
}

// Not a link, not another user's file, not held; and still the file that
// was checked when it is unlinked.
bool RemoveAbandoned(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    struct stat named {};
    const bool removable = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    const bool removed = removable && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace skin::detail

namespace skin {

// Names are bytes here, whatever their encoding: they pass through untouched.
std::filesystem::path PathFromUtf8(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

}  // namespace skin
