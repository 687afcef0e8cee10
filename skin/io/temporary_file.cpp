#include "skin/temporary_file.h"

#include <algorithm>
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

// A hidden name is "." + the target's name + kMarker + kSuffixLength
// letters and digits: kept within the longest name a folder takes whenever
// the target's own name is, the target's name shortened when need be.
constexpr std::string_view kMarker = ".zsm-";
constexpr size_t kSuffixLength = 6;
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxStemBytes = kMaxNameBytes - 1 - kMarker.size() - kSuffixLength;

// The name cut to kMaxStemBytes, not inside a UTF-8 sequence.
std::string stemOf(std::string name) {
    if (name.size() <= kMaxStemBytes) return name;
    size_t cut = kMaxStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    return name;
}

bool isSuffixLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The target's stem when entry is a hidden name this program makes.
std::optional<std::string> stemOfHiddenName(const std::string& entry) {
    const size_t minimum = 1 + kMarker.size() + kSuffixLength;
    if (entry.size() <= minimum || entry.front() != '.') return std::nullopt;
    const size_t suffixAt = entry.size() - kSuffixLength;
    const size_t markerAt = suffixAt - kMarker.size();
    if (entry.compare(markerAt, kMarker.size(), kMarker) != 0) return std::nullopt;
    if (!std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(suffixAt), entry.end(), isSuffixLetter))
        return std::nullopt;
    return entry.substr(1, markerAt - 1);
}

std::string randomSuffix() {
    // Seeded once: extraction makes one temporary file per picture.
    thread_local std::mt19937 rng(std::random_device{}());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string s(kSuffixLength, 'x');
    for (char& c : s) c = kLetters[pick(rng)];
    return s;
}

}  // namespace

// A link at the target's name is replaced by the new file, as any file
// there is: never written through.
TemporaryFile::TemporaryFile(const std::string& target, Leftovers leftovers) : target_(target) {
    RequireNotBeingRead(target);
    const fs::path path = PathFromUtf8(target);
    // A folder is refused by name on every system, before a file is made
    // beside it (moving a file over a folder fails with a reason that differs
    // from one system to another).
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(path, ignored))) throw cannotCreate(target, detail::kIsAFolder);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    folder_ = Utf8FromPath(folder);
    const std::string stem = stemOf(Utf8FromPath(path.filename()));
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + name + ".".
    stem_.push_back('.');
    stem_ += stem;
    stem_ += kMarker;
    if (leftovers == Leftovers::Remove)
        RemoveLeftoverTemporaryFiles(folder_, [&stem](const std::string& of) { return of == stem; });

    detail::NativeFile file = unnamedAllowed.load() ? detail::CreateUnnamed(folder_) : detail::kNoFile;
    unnamed_ = file != detail::kNoFile;
    if (!unnamed_) {
        createNamed();
        file = stream_->handle().file;
    } else {
        stream_.emplace(detail::FileHandle{file}, target_);
    }
    held_ = detail::HoldWhileWritten(file);
    // An existing target lends its permissions to the file that replaces it.
    detail::CopyPermissions(file, target_);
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

void TemporaryFile::releaseHold() noexcept {
    if (held_ != detail::kNoFile) detail::CloseNative(static_cast<detail::NativeFile>(held_));
    held_ = detail::kNoFile;
}

TemporaryFile::~TemporaryFile() {
    if (committed_) return;
    stream_.reset();  // an unnamed file goes with its descriptor
    if (!unnamed_) {
        const PendingChange change;
        detail::RemoveFile(path_);
        disarmPending(pendingSlot_);
    }
    releaseHold();
}

// A link cannot replace a file: a new target is linked at once, an existing
// one through a fresh name moved over it, listed for removal meanwhile.
void TemporaryFile::publishUnnamed() {
    const detail::NativeFile file = stream_->handle().file;
    bool exists = false;
    if (detail::LinkUnnamed(file, target_, exists)) return;
    std::string reason = detail::LastFailureText();
    if (!exists) throw cannotCreate(target_, reason);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = freshName();
        const PendingChange change;
        int slot = armPending(name);
        if (detail::LinkUnnamed(file, name, exists)) {
            const bool moved = detail::MoveReplacing(name, target_);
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
        releaseHold();
        stream_->close();
    } else if (detail::kPublishWhileOpen) {
        // The system removes the file at close until it is kept: every byte
        // written out, then kept and moved by its handle, then closed.
        stream_->flush();
        {
            const PendingChange change;
            if (!detail::PublishOpen(stream_->handle().file, target_))
                throw cannotCreate(target_, detail::LastFailureText());
            committed_ = true;
            disarmPending(pendingSlot_);
        }
        // The rename reaches the disk with the file's own entry.
        if (durability == Durability::Synced) stream_->flushToDisk();
        releaseHold();
        stream_->close();
    } else {
        stream_->close();
        const PendingChange change;
        if (!detail::MoveReplacing(path_, target_)) throw cannotCreate(target_, detail::LastFailureText());
        committed_ = true;
        disarmPending(pendingSlot_);
        releaseHold();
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

void RemoveLeftoverTemporaryFiles(const std::string& folder, const std::function<bool(const std::string&)>& of) {
    std::error_code error;
    fs::directory_iterator entries(PathFromUtf8(folder), error);
    if (error) return;  // a folder that cannot be read: the write itself says why
    for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(error)) {
        if (error) return;
        const fs::path& found = entry->path();
        const std::optional<std::string> stem = stemOfHiddenName(Utf8FromPath(found.filename()));
        if (stem && of(*stem)) detail::RemoveAbandoned(Utf8FromPath(found));
    }
}

}  // namespace skin
