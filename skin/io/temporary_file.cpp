#include "skin/temporary_file.h"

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

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    const fs::path resolved = followLinks(PathFromUtf8(target), target);
    resolved_ = Utf8FromPath(resolved);
    fs::path folder = resolved.parent_path();
    if (folder.empty()) folder = ".";
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + name + ".".
    std::string stem(".");
    stem += Utf8FromPath(resolved.filename());
    stem += '.';

    // Seeded once: extraction makes one temporary file per picture.
    thread_local std::mt19937 rng(std::random_device{}());
    detail::NativeFile file = detail::kNoFile;
    for (int attempt = 0; attempt < kNameAttempts && file == detail::kNoFile; ++attempt) {
        path_ = Utf8FromPath(folder / PathFromUtf8(stem + randomSuffix(rng)));
        bool exists = false;
        file = detail::CreateExclusive(path_, exists);
        if (file == detail::kNoFile && !exists) break;
    }
    if (file == detail::kNoFile) throw cannotCreate(target_, detail::LastFailureText());
    // An existing target lends its permissions to the file that replaces it.
    detail::CopyPermissions(file, resolved_);
    stream_.emplace(detail::FileHandle{file}, path_);
}

TemporaryFile::~TemporaryFile() {
    if (committed_) return;
    stream_.reset();
    detail::RemoveFile(path_);
}

void TemporaryFile::commit(Durability durability) {
    if (durability == Durability::Synced) {
        stream_->flushToDisk();
    }
    stream_->close();
    if (!detail::MoveReplacing(path_, resolved_)) throw cannotCreate(target_, detail::LastFailureText());
    committed_ = true;
    if (durability == Durability::Synced) detail::SyncFolder(Utf8FromPath(PathFromUtf8(resolved_).parent_path()));
}

void WriteFileReplacing(const std::string& target, const std::function<void(ByteStream&)>& write,
                        Durability durability) {
    TemporaryFile file(target);
    write(file.stream());
    file.commit(durability);
}

}  // namespace skin
