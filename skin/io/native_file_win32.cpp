#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "native_file.h"
#include "skin/failure.h"
#include "skin/utf8_path.h"

namespace skin::detail {

namespace {

// One call reads or writes at most this much: the Win32 counts are 32-bit.
constexpr size_t kMaxTransfer = size_t{1} << 30;

HANDLE toHandle(NativeFile file) { return reinterpret_cast<HANDLE>(file); }
NativeFile fromHandle(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<NativeFile>(handle);
}

// The path as Win32 takes it; nothing for bytes that are not UTF-8, which
// name no file.
std::optional<std::wstring> widePath(const std::string& path) {
    if (path.empty()) return std::wstring();
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), n);
    return wide;
}

OVERLAPPED at(uint64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

// An error code of the program's own (bit 29): a folder named where a file
// belongs, which Win32 reports only as "Access is denied".
constexpr DWORD kFolderError = 0x20000000u | 1u;
// And what opening for reading refuses beside a folder.
constexpr DWORD kNamedPipeError = 0x20000000u | 2u;
constexpr DWORD kDeviceError = 0x20000000u | 3u;

HANDLE create(const std::string& path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags) {
    const auto wide = widePath(path);
    if (!wide) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE h = CreateFileW(wide->c_str(), access, sharing, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(wide->c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        SetLastError(folder ? kFolderError : ERROR_ACCESS_DENIED);
    }
    return h;
}

}  // namespace

const size_t kMaxWritePieces = 1024;

// Others may read the file while it is open, but not change it: the loader
// reads records long after the directory, and a save copies them again.
// A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS.
// A named pipe or a device (NUL, COM1) is refused as on POSIX.
NativeFile OpenForReading(const std::string& path) {
    const HANDLE h = create(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE) return kNoFile;
    const DWORD type = GetFileType(h);
    if (type != FILE_TYPE_DISK) {
        CloseHandle(h);
        SetLastError(type == FILE_TYPE_PIPE ? kNamedPipeError : kDeviceError);
        return kNoFile;
    }
    return fromHandle(h);
}

NativeFile CreateReplacing(const std::string& path) {
    return fromHandle(
        create(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
}

namespace {

// Tells the system whether to remove the file when its last handle closes.
bool removeAtClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// The path in the system's own form ("\??\C:\folder\name",
// "\??\UNC\server\share\name"), which a rename by handle takes on every
// version of the system, whatever its library makes of other forms.
std::optional<std::wstring> systemPath(const std::string& path) {
    const auto wide = widePath(path);
    if (!wide || wide->empty()) return std::nullopt;
    DWORD size = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(wide->c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size()) return std::nullopt;
    full.resize(size);
    const auto startsWith = [&](const wchar_t* prefix) { return full.rfind(prefix, 0) == 0; };
    if (startsWith(L"\\\\?\\") || startsWith(L"\\??\\") || startsWith(L"\\\\.\\")) return L"\\??\\" + full.substr(4);
    if (startsWith(L"\\\\")) return L"\\??\\UNC\\" + full.substr(2);
    return L"\\??\\" + full;
}

}  // namespace

// No one else may open the new file; it may be deleted while open, so that
// an interrupted program's console handler can remove it, and it is marked
// for removal at once: whatever ends the program, the system closes the
// handle and removes the file. Where a file system takes no such mark, the
// file stays for the console handler and the next write of the target
// (RemoveAbandoned) to remove.
NativeFile CreateExclusive(const std::string& path, bool& exists) {
    const HANDLE h =
        create(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    const DWORD error = GetLastError();
    exists = h == INVALID_HANDLE_VALUE && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
    if (h != INVALID_HANDLE_VALUE) removeAtClose(h, true);
    return fromHandle(h);
}

// The system's message for the error, without the line end and full stop it
// ends with, so that it reads as part of a sentence.
std::string LastFailureText() {
    const DWORD error = GetLastError();
    if (error == kFolderError) return kIsAFolder;
    if (error == kNamedPipeError) return kIsANamedPipe;
    if (error == kDeviceError) return kIsADevice;
    if (error == ERROR_CANT_RESOLVE_FILENAME) return kTooManyLinks;
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring wide = n != 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!wide.empty() &&
           (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' || wide.back() == L'.'))
        wide.pop_back();
    if (wide.empty()) return "system error " + std::to_string(error);
    return Utf8FromPath(std::filesystem::path(std::move(wide)));
}

bool CloseNative(NativeFile file) { return CloseHandle(toHandle(file)) != 0; }

std::optional<size_t> ReadAt(NativeFile file, void* dst, size_t n, uint64_t offset) {
    OVERLAPPED o = at(offset);
    DWORD got = 0;
    if (!ReadFile(toHandle(file), dst, static_cast<DWORD>(std::min(n, kMaxTransfer)), &got, &o)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        return std::nullopt;
    }
    return static_cast<size_t>(got);
}

void WriteAllAt(NativeFile file, const void* src, size_t n, uint64_t offset) {
    const auto* p = static_cast<const unsigned char*>(src);
    while (n > 0) {
        OVERLAPPED o = at(offset);
        DWORD put = 0;
        if (!WriteFile(toHandle(file), p, static_cast<DWORD>(std::min(n, kMaxTransfer)), &put, &o)) {
            throw writeError(LastFailureText());
        }
        if (put == 0) {
            throw writeError();
        }
        p += put;
        offset += put;
        n -= put;
    }
}

// Win32's gathered write wants unbuffered, page-aligned pieces; the pieces
// here are neither, so each goes out with its own call.
size_t WriteGatheredAt(NativeFile file, const WritePiece* pieces, size_t count, uint64_t offset) {
    if (count == 0) throw writeError();
    OVERLAPPED o = at(offset);
    DWORD put = 0;
    const size_t n = std::min(pieces[0].iov_len, kMaxTransfer);
    if (!WriteFile(toHandle(file), pieces[0].iov_base, static_cast<DWORD>(n), &put, &o)) {
        throw writeError(LastFailureText());
    }
    if (put == 0) {
        throw writeError();
    }
    return put;
}

uint64_t SizeOf(NativeFile file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(toHandle(file), &size)) throw readError();
    return static_cast<uint64_t>(size.QuadPart);
}

void SyncToDisk(NativeFile file) {
    if (!FlushFileBuffers(toHandle(file))) throw writeError(LastFailureText());
}

uint64_t CopyBetweenFiles(NativeFile, uint64_t&, NativeFile, uint64_t&, uint64_t) { return 0; }

// The volume's serial number and the file's index name one file on the
// machine, whatever the spelling of the path (case, short names, slashes).
std::optional<FileIdentity> IdentityOf(NativeFile file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(toHandle(file), &info)) return std::nullopt;
    return FileIdentity{
        .volume = info.dwVolumeSerialNumber, .fileHigh = info.nFileIndexHigh, .fileLow = info.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    // No access asked and every sharing allowed: only the file's facts are read.
    const HANDLE h = create(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto identity = IdentityOf(fromHandle(h));
    CloseHandle(h);
    return identity;
}

// MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
bool MoveReplacing(const std::string& from, const std::string& to) {
    const auto wideFrom = widePath(from);
    const auto wideTo = widePath(to);
    if (!wideFrom || !wideTo) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    return MoveFileExW(wideFrom->c_str(), wideTo->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A temporary file is kept and renamed through its own handle: no other
// handle is opened on it, and no moment passes in which it is neither marked
// for removal nor at the target's name but the one between the two calls.
const bool kPublishWhileOpen = true;

bool PublishOpen(NativeFile file, const std::string& target) {
    const std::optional<std::wstring> name = systemPath(target);
    if (!name) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const size_t nameBytes = name->size() * sizeof(wchar_t);
    if (nameBytes > MAXDWORD - sizeof(FILE_RENAME_INFO)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // The structure ends in the name, with room for its terminating zero.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes, 0);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(name->begin(), name->end(), rename->FileName);

    const HANDLE h = toHandle(file);
    if (!removeAtClose(h, false)) return false;
    if (SetFileInformationByHandle(h, FileRenameInfo, buffer.data(), static_cast<DWORD>(buffer.size()))) return true;
    const DWORD error = GetLastError();
    removeAtClose(h, true);
    SetLastError(error);
    return false;
}

// The rename is journalled with the file's own entry, which the file's sync
// after it writes out; a folder has nothing more to sync.
void SyncFolder(const std::string&) {}

// A new file takes the permissions of its folder, as the file it replaces did.
void CopyPermissions(NativeFile, const std::string&) {}

void RemoveFile(const std::string& path) {
    if (const auto wide = widePath(path)) DeleteFileW(wide->c_str());
}

// Windows has no file without a name: temporary files are named.
NativeFile CreateUnnamed(const std::string&) { return kNoFile; }

bool LinkUnnamed(NativeFile, const std::string&, bool& exists) {
    exists = false;
    return false;
}

// The console handler runs in a thread of its own, where converting the name
// is allowed.
void RemoveFileWhileInterrupted(const char* path) noexcept {
    try {
        RemoveFile(path);
    } catch (...) {
        // Nothing more can be done while the program ends.
    }
}

namespace {

SRWLOCK pendingFileLock = SRWLOCK_INIT;
void (*interruptCleanup)() noexcept = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
    }
    // Kept until the program has ended, so that the main thread makes or
    // publishes no file after the cleanup.
    AcquireSRWLockExclusive(&pendingFileLock);
    if (interruptCleanup) interruptCleanup();
    return FALSE;  // the system's own handling ends the program
}

}  // namespace

void CallWhenInterrupted(void (*cleanup)() noexcept) {
    interruptCleanup = cleanup;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void BeginPendingFileChange() noexcept { AcquireSRWLockExclusive(&pendingFileLock); }
void EndPendingFileChange() noexcept { ReleaseSRWLockExclusive(&pendingFileLock); }

void* ReserveAddressSpace(size_t n) { return VirtualAlloc(nullptr, n, MEM_RESERVE, PAGE_NOACCESS); }

bool CommitPages(void* at, size_t n) { return VirtualAlloc(at, n, MEM_COMMIT, PAGE_READWRITE) != nullptr; }

void DecommitPages(void* at, size_t n) { VirtualFree(at, n, MEM_DECOMMIT); }

void ReleaseAddressSpace(void* base, size_t) { VirtualFree(base, 0, MEM_RELEASE); }

size_t PageSize() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

// Large pages need a privilege users do not hold; the arena does without.
bool AdviseHugePages(void*, size_t) { return false; }

// Last-write time in 100 ns steps since 1601; Win32 keeps no time of the
// entry's change that this call gives.
std::optional<FileStamp> StampOf(NativeFile file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(toHandle(file), &info)) return std::nullopt;
    const uint64_t written =
        (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return FileStamp{.volume = info.dwVolumeSerialNumber,
                     .fileHigh = info.nFileIndexHigh,
                     .fileLow = info.nFileIndexLow,
                     .size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     .modified = static_cast<int64_t>(written),
                     .changed = 0};
}

// The writer's handle holds the file: RemoveAbandoned opens it sharing
// nothing, which fails while any other handle is open.
NativeFile HoldWhileWritten(NativeFile) { return kNoFile; }

// Opened sharing nothing, and removed when closed: only a file no one has
// open, which no program is writing. Links (reparse points) and folders stay.
bool RemoveAbandoned(const std::string& path) {
    const auto wide = widePath(path);
    if (!wide) return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return false;
    const HANDLE h = CreateFileW(wide->c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

}  // namespace skin::detail

namespace skin {

// Converted by Win32 rather than by std::filesystem, which throws on bytes
// that are not UTF-8 and on names with a lone UTF-16 surrogate (which
// Windows allows); here such a character becomes U+FFFD.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return std::filesystem::path(std::move(wide));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

}  // namespace skin
