#include "skin/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "skin/failure.h"

namespace fs = std::filesystem;

namespace skin {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on nested links
constexpr int kNameAttempts = 100;

// The file a path leads to through symbolic links; a link to a file that does
// not exist yet leads to that file.
fs::path followLinks(fs::path p, const std::string& target) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path to = fs::read_symlink(p, ec);
        if (ec) throw cannotCreate(target);
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    throw cannotCreate(target);
}

std::string randomSuffix(std::mt19937& rng) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string s(6, 'x');
    for (char& c : s) c = kLetters[pick(rng)];
    return s;
}

// Syncs a folder so that a rename inside it survives a power cut. File
// systems that cannot sync a folder (EINVAL) keep their entries by other means.
void syncFolder(fs::path folder) {
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw writeError();
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL) throw writeError();
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    const fs::path resolved = followLinks(fs::path(target), target);
    resolved_ = resolved.string();
    fs::path folder = resolved.parent_path();
    if (folder.empty()) folder = ".";
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + name + ".".
    std::string stem(".");
    stem += resolved.filename().string();
    stem += '.';

    // Created with the ordinary mode of a new file (0666 less the umask);
    // an existing target lends its own permission bits below.
    // Seeded once: extraction makes one temporary file per picture.
    thread_local std::mt19937 rng(std::random_device{}());
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        path_ = (folder / (stem + randomSuffix(rng))).string();
        fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw cannotCreate(target_);

    struct stat existing {};
    if (::stat(resolved_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(fd, existing.st_mode & 07777);  // best effort: the content matters, not the mode
    }
    stream_.emplace(fd, path_);
}

TemporaryFile::~TemporaryFile() {
    if (committed_) return;
    stream_.reset();
    ::unlink(path_.c_str());
}

void TemporaryFile::commit(Durability durability) {
    if (durability == Durability::Synced) {
        stream_->flushToDisk();
    }
    stream_->close();
    if (::rename(path_.c_str(), resolved_.c_str()) != 0) throw cannotCreate(target_);
    committed_ = true;
    if (durability == Durability::Synced) syncFolder(fs::path(resolved_).parent_path());
}

void WriteFileReplacing(const std::string& target, const std::function<void(ByteStream&)>& write,
                        Durability durability) {
    TemporaryFile file(target);
    write(file.stream());
    file.commit(durability);
}

}  // namespace skin
