#include "skin/temporary_file.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "native_file.h"
#include "skin/failure.h"
#include "skin/utf8_path.h"

namespace fs = std::filesystem;

namespace skin {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on nested links
constexpr int kNameAttempts = 100;

// Named temporary files not yet committed, for an interrupted program to
// remove: a fixed table, since a signal handler can neither lock nor
// allocate. A slot's path is complete before the slot is armed and stays
// unchanged while it is. A path too long for a slot, or a table full (more
// files at once than any command makes), leaves that file unlisted.
constexpr size_t kPendingSlots = 32;
constexpr size_t kPendingPathBytes = 4096;
enum SlotState : int { kFree, kFilling, kArmed };
struct PendingSlot {
    std::atomic<int> state{kFree};
    char path[kPendingPathBytes];
};
static_assert(std::atomic<int>::is_always_lock_free, "read by signal handlers");
PendingSlot pendingSlots[kPendingSlots];

std::atomic<bool> unnamedAllowed{true};

// Lists path for removal; returns its slot, or -1 when it could not be listed.
int armPending(const std::string& path) noexcept {
    if (path.size() >= kPendingPathBytes) return -1;
    for (size_t i = 0; i < kPendingSlots; ++i) {
        int expected = kFree;
        if (pendingSlots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(pendingSlots[i].path, path.c_str(), path.size() + 1);
            pendingSlots[i].state.store(kArmed, std::memory_order_release);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void disarmPending(int& slot) noexcept {
    if (slot >= 0) pendingSlots[slot].state.store(kFree, std::memory_order_release);
    slot = -1;
}

// A change of a listed file and its listing, made as one step for the
// interruption handler (see BeginPendingFileChange).
class PendingChange {
public:
    PendingChange() noexcept { detail::BeginPendingFileChange(); }
    ~PendingChange() { detail::EndPendingFileChange(); }
    PendingChange(const PendingChange&) = delete;
    PendingChange& operator=(const PendingChange&) = delete;
};

// The file a path leads to through symbolic links; a link to a file that does
// not exist yet leads to that file.
fs::path followLinks(fs::path p, const std::string& target) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path to = fs::read_symlink(p, ec);
        if (ec) throw cannotCreate(target, ec.message());
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    throw cannotCreate(target, detail::kTooManyLinks);
}

std::string randomSuffix() {
    // Seeded once: extraction makes one temporary file per picture.
    thread_local std::mt19937 rng(std::random_device{}());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string s(6, 'x');
    for (char& c : s) c = kLetters[pick(rng)];
    return s;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    const fs::path resolved = followLinks(PathFromUtf8(target), target);
    resolved_ = Utf8FromPath(resolved);
    // A folder is refused by name on every system, before a file is made
    // beside it (moving a file over a folder fails with a reason that differs
    // from one system to another).
    std::error_code ignored;
    if (fs::is_directory(fs::status(resolved, ignored))) throw cannotCreate(target, detail::kIsAFolder);
    fs::path folder = resolved.parent_path();
    if (folder.empty()) folder = ".";
    folder_ = Utf8FromPath(folder);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + name + ".".
    stem_.push_back('.');
    stem_ += Utf8FromPath(resolved.filename());
    stem_ += '.';

    detail::NativeFile file = unnamedAllowed.load() ? detail::CreateUnnamed(folder_) : detail::kNoFile;
    unnamed_ = file != detail::kNoFile;
    if (!unnamed_) {
        createNamed();
        file = stream_->handle().file;
    } else {
        stream_.emplace(detail::FileHandle{file}, resolved_);
    }
    // An existing target lends its permissions to the file that replaces it.
    detail::CopyPermissions(file, resolved_);
}

std::string TemporaryFile::freshName() const {
    std::string name = stem_;  // appended: see the stem
    name += randomSuffix();
    return Utf8FromPath(PathFromUtf8(folder_) / PathFromUtf8(name));
}

// Listed before it exists, so that no moment passes in which the file exists
// but an interruption would not remove it.
void TemporaryFile::createNamed() {
    detail::NativeFile file = detail::kNoFile;
    std::string reason;
    for (int attempt = 0; attempt < kNameAttempts && file == detail::kNoFile; ++attempt) {
        path_ = freshName();
        const PendingChange change;
        pendingSlot_ = armPending(path_);
        bool exists = false;
        file = detail::CreateExclusive(path_, exists);
        if (file == detail::kNoFile) {
            reason = detail::LastFailureText();
            disarmPending(pendingSlot_);
            if (!exists) break;
        }
    }
    if (file == detail::kNoFile) throw cannotCreate(target_, reason);
    stream_.emplace(detail::FileHandle{file}, path_);
}

TemporaryFile::~TemporaryFile() {
    if (committed_) return;
    stream_.reset();  // an unnamed file goes with its descriptor
    if (unnamed_) return;
    const PendingChange change;
    detail::RemoveFile(path_);
    disarmPending(pendingSlot_);
}

// A link cannot replace a file: a new target is linked at once, an existing
// one through a fresh name moved over it, listed for removal meanwhile.
void TemporaryFile::publishUnnamed() {
    const detail::NativeFile file = stream_->handle().file;
    bool exists = false;
    if (detail::LinkUnnamed(file, resolved_, exists)) return;
    std::string reason = detail::LastFailureText();
    if (!exists) throw cannotCreate(target_, reason);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = freshName();
        const PendingChange change;
        int slot = armPending(name);
        if (detail::LinkUnnamed(file, name, exists)) {
            const bool moved = detail::MoveReplacing(name, resolved_);
            if (!moved) {
                reason = detail::LastFailureText();
                detail::RemoveFile(name);
            }
            disarmPending(slot);
            if (!moved) throw cannotCreate(target_, reason);
            return;
        }
        reason = detail::LastFailureText();
        disarmPending(slot);
        if (!exists) break;
    }
    throw cannotCreate(target_, reason);
}

void TemporaryFile::commit(Durability durability) {
    if (durability == Durability::Synced) {
        stream_->flushToDisk();
    }
    if (unnamed_) {
        // Linked while still open: an unnamed file closed would be gone.
        stream_->flush();
        publishUnnamed();
        committed_ = true;
        stream_->close();
    } else {
        stream_->close();
        const PendingChange change;
        if (!detail::MoveReplacing(path_, resolved_)) throw cannotCreate(target_, detail::LastFailureText());
        committed_ = true;
        disarmPending(pendingSlot_);
    }
    if (durability == Durability::Synced) detail::SyncFolder(folder_);
}

void WriteFileReplacing(const std::string& target, const std::function<void(ByteStream&)>& write,
                        Durability durability) {
    TemporaryFile file(target);
    write(file.stream());
    file.commit(durability);
}

void RemovePendingTemporaryFiles() noexcept {
    for (PendingSlot& slot : pendingSlots) {
        if (slot.state.load(std::memory_order_acquire) == kArmed) detail::RemoveFileWhileInterrupted(slot.path);
    }
}

void RemoveTemporaryFilesWhenInterrupted() { detail::CallWhenInterrupted(&RemovePendingTemporaryFiles); }

void AllowUnnamedTemporaryFiles(bool allow) { unnamedAllowed.store(allow); }

}  // namespace skin
