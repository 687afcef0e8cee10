/*
 * Keeps one process-wide list of the files being read, known by volume and file number rather than
 * by path, so that a save onto one of them can be refused. Streams opened for reading and
 * FileBeingRead objects enter themselves through ListBeingRead and leave by the token it returned.
 * While a ReadRun lives, files listed are also remembered after they leave. RequireNotBeingRead
 * looks a target up in both lists, and one mutex guards them.
 */
#include "skin/files_being_read.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "native_file.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"

namespace skin {

namespace {

struct Listed {
    FileStamp identity;  // only the identity is filled
    uint64_t token = 0;
};

// Every thread's files: a window may save on one thread while it loads on another.
struct Registry {
    std::mutex lock;
    std::vector<Listed> open;       // listed by token
    std::vector<FileStamp> ofRuns;  // read during the ReadRuns that live
    int runs = 0;
    uint64_t lastToken = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Compares the identity alone, since listed stamps have nothing else filled in.
bool sameFile(const FileStamp& a, const FileStamp& b) {
    return a.volume == b.volume && a.fileHigh == b.fileHigh && a.fileLow == b.fileLow;
}

}  // namespace

std::optional<FileStamp> StampOf(const FileStream& file) { return detail::StampOf(file.handle().file); }

// Needs both checks: the open file may be unchanged while the path has come to name another one.
bool StillAsStamped(const FileStream& file, const std::string& path, const FileStamp& then) {
    const auto now = StampOf(file);
    const auto named = detail::IdentityOf(path);
    return now && named && *now == then && named->volume == then.volume && named->fileHigh == then.fileHigh &&
           named->fileLow == then.fileLow;
}

namespace detail {

uint64_t ListBeingRead(uint64_t volume, uint64_t fileHigh, uint64_t fileLow) {
    Registry& r = registry();
    const std::lock_guard hold(r.lock);
    const FileStamp identity{.volume = volume, .fileHigh = fileHigh, .fileLow = fileLow};
    // The counter is raised first, so tokens start at 1 and 0 is left to mean "not listed". A file
    // opened twice gets two entries, and closing one reader leaves the other's in place.
    r.open.push_back({identity, ++r.lastToken});
    if (r.runs > 0 &&
        std::none_of(r.ofRuns.begin(), r.ofRuns.end(), [&](const FileStamp& read) { return sameFile(read, identity); }))
        r.ofRuns.push_back(identity);
    return r.lastToken;
}

void UnlistBeingRead(uint64_t token) noexcept {
    if (token == 0) return;
    Registry& r = registry();
    const std::lock_guard hold(r.lock);
    std::erase_if(r.open, [token](const Listed& listed) { return listed.token == token; });
}

}  // namespace detail

FileBeingRead::FileBeingRead(const FileStream& file) : stamp_(StampOf(file)) { list(); }

// A copy takes a token of its own; with a shared one, the first of the two destroyed would unlist
// the file for both.
FileBeingRead::FileBeingRead(const FileBeingRead& other) : stamp_(other.stamp_) { list(); }

FileBeingRead& FileBeingRead::operator=(const FileBeingRead& other) {
    if (this == &other) return *this;
    // Must come before list(), which overwrites the token needed to remove the old entry.
    unlist();
    stamp_ = other.stamp_;
    list();
    return *this;
}

FileBeingRead::~FileBeingRead() { unlist(); }

void FileBeingRead::list() {
    if (stamp_) token_ = detail::ListBeingRead(stamp_->volume, stamp_->fileHigh, stamp_->fileLow);
}

void FileBeingRead::unlist() {
    detail::UnlistBeingRead(token_);
    token_ = 0;
}

ReadRun::ReadRun() {
    Registry& r = registry();
    const std::lock_guard hold(r.lock);
    ++r.runs;
}

ReadRun::~ReadRun() {
    Registry& r = registry();
    const std::lock_guard hold(r.lock);
    // Runs may overlap: when one of two ends, the count drops from 2 to 1 and the remembered files
    // stay for the other.
    if (--r.runs == 0) r.ofRuns.clear();
}

void RequireNotBeingRead(const std::string& target) {
    {
        // With nothing listed, the target need not be looked up. The lock is let go before that
        // lookup and taken again to compare.
        Registry& r = registry();
        const std::lock_guard hold(r.lock);
        if (r.open.empty() && r.ofRuns.empty()) return;
    }
    // Links followed: a link at the target's name would be replaced, not
    // written through, but a command that names the skin it reads as what
    // it writes is mistaken either way.
    const auto identity = detail::IdentityOf(target);
    if (!identity) return;
    const FileStamp wanted{.volume = identity->volume, .fileHigh = identity->fileHigh, .fileLow = identity->fileLow};
    Registry& r = registry();
    const std::lock_guard hold(r.lock);
    const auto listed = [&](const FileStamp& read) { return sameFile(read, wanted); };
    if (std::any_of(r.open.begin(), r.open.end(), [&](const Listed& l) { return listed(l.identity); }) ||
        std::any_of(r.ofRuns.begin(), r.ofRuns.end(), listed))
        throw cannotCreate(target, "it is the skin being read");
}

}  // namespace skin
