#pragma once
// The few operating-system calls behind file streams and replacing writes.
// native_file_posix.cpp and native_file_win32.cpp implement them; the build
// picks one. Paths are UTF-8 on every system.
//
// Private to the core.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/uio.h>
#endif

#include "skin/byte_stream.h"
#include "skin/files_being_read.h"

namespace skin::detail {

// The system's name for an open file: a descriptor on POSIX, a HANDLE on
// Windows (both -1 when there is none).
#ifdef _WIN32
using NativeFile = std::intptr_t;
#else
using NativeFile = int;
#endif
inline constexpr NativeFile kNoFile = -1;

// What a FileStream takes over and hands out.
struct FileHandle {
    NativeFile file = kNoFile;
};

// A piece of a gathered write, laid out as POSIX's iovec.
#ifdef _WIN32
struct WritePiece {
    void* iov_base;
    size_t iov_len;
};
#else
using WritePiece = iovec;
#endif
// The most pieces one gathered write takes.
extern const size_t kMaxWritePieces;

// Opens an existing file for reading; others may read it meanwhile. Only a
// regular file is opened: a folder, a named pipe, a device or a socket is
// refused at once, without waiting for a writer (LastFailureText says
// which). Returns kNoFile when it cannot be opened.
NativeFile OpenForReading(const std::string& path);
// Creates or empties a file for reading and writing; kNoFile on failure.
NativeFile CreateReplacing(const std::string& path);
// Creates a file that must not exist yet; kNoFile on failure, with exists
// telling whether the name was taken. On Windows the system is told to
// remove it when its handle closes, so that a run ended in any way (a
// TerminateProcess too) leaves nothing; PublishOpen keeps it.
NativeFile CreateExclusive(const std::string& path, bool& exists);
// Why the last of these calls that failed on this thread did, in the
// system's own words ("No such file or directory", "Permission denied"), or
// kIsAFolder when a folder was named where a file belongs. Call it at once,
// before anything else can change the system's error code.
std::string LastFailureText();
inline constexpr const char* kIsAFolder = "it is a folder";
inline constexpr const char* kIsANamedPipe = "it is a named pipe, not a file";
inline constexpr const char* kIsADevice = "it is a device, not a file";
inline constexpr const char* kIsASocket = "it is a socket, not a file";
inline constexpr const char* kNotARegularFile = "it is not a regular file";
// A chain of symbolic links that does not end (a loop), in the same words on
// every system.
inline constexpr const char* kTooManyLinks = "too many levels of links";
// Closes the file; false when the system reports bytes lost on the way.
bool CloseNative(NativeFile file);

// Reads up to n bytes at offset; 0 only at the end, nothing when the read fails.
std::optional<size_t> ReadAt(NativeFile file, void* dst, size_t n, uint64_t offset);
// Writes all n bytes at offset or raises the write error.
void WriteAllAt(NativeFile file, const void* src, size_t n, uint64_t offset);
// Writes some of the pieces at offset in one call; returns how many bytes
// went out (at least one). Raises the write error.
size_t WriteGatheredAt(NativeFile file, const WritePiece* pieces, size_t count, uint64_t offset);
// The file's size; raises the read error.
uint64_t SizeOf(NativeFile file);
// Pushes the file's data to the disk; raises the write error.
void SyncToDisk(NativeFile file);

// Copies up to n bytes from one file to another without passing them
// through the program, where the system can; returns how many it copied and
// advances both offsets by that much. 0 means: copy them yourself.
uint64_t CopyBetweenFiles(NativeFile from, uint64_t& fromOffset, NativeFile to, uint64_t& toOffset, uint64_t n);

// What makes a file itself, whatever the path that names it.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t fileHigh = 0;
    uint64_t fileLow = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(NativeFile file);
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Moves a closed file over another, replacing it; false on failure. The
// move reaches the disk before it returns where the system can promise that
// for the move alone; SyncFolder completes it elsewhere.
bool MoveReplacing(const std::string& from, const std::string& to);
// Whether a file made by CreateExclusive is published while still open, by
// PublishOpen (Windows: the file goes at close unless kept), rather than
// closed first and moved by name with MoveReplacing.
extern const bool kPublishWhileOpen;
// Keeps a file made by CreateExclusive once it closes and moves it, still
// open, over target, replacing it; false on failure, the file still to go at
// close. Only where kPublishWhileOpen.
bool PublishOpen(NativeFile file, const std::string& target);
// Makes the entries of a folder survive a power cut; raises the write error.
void SyncFolder(const std::string& folder);
// Gives a new file the permissions of the file it will replace, if any.
// Best effort: the content matters, not the mode.
void CopyPermissions(NativeFile file, const std::string& from);
void RemoveFile(const std::string& path);

// Files without a name, where the system has them (Linux's O_TMPFILE): a
// file made this way vanishes with its last descriptor, whatever ends the
// program, until LinkUnnamed gives it a name. kNoFile where the system or the
// folder's file system has none.
NativeFile CreateUnnamed(const std::string& folder);
// Gives an unnamed file the name path, which must not exist yet; false when
// it does (exists true) or the link fails.
bool LinkUnnamed(NativeFile file, const std::string& path, bool& exists);

// Removes a file by name from a signal handler (async-signal-safe on POSIX).
void RemoveFileWhileInterrupted(const char* path) noexcept;
// Calls cleanup when the program is interrupted (SIGINT, SIGTERM, SIGHUP; on
// Windows the console's Ctrl+C, Ctrl+Break and close), then lets the program
// end as the interruption would have ended it. Signals that were ignored when
// the program started stay ignored.
void CallWhenInterrupted(void (*cleanup)() noexcept);
// Changes of the files to remove when interrupted are made between Begin and
// End: on Windows the console handler runs in a thread of its own and waits
// for a change under way; a POSIX signal handler interrupts the thread itself
// and needs no lock.
void BeginPendingFileChange() noexcept;
void EndPendingFileChange() noexcept;

// Address space reserved without memory behind it: only the part made usable
// can be touched, and touching the rest stops the program. nullptr when the
// space cannot be had.
void* ReserveAddressSpace(size_t n);
// Makes whole pages of a reservation readable and writable (false on
// failure), or unusable again.
bool CommitPages(void* at, size_t n);
void DecommitPages(void* at, size_t n);
void ReleaseAddressSpace(void* base, size_t n);
size_t PageSize();

// Asks the system to back memory with huge pages. Advice only: false where
// it has none, and the memory works the same.
bool AdviseHugePages(void* bytes, size_t n);

// The open file's identity, size and change times; nothing on failure.
std::optional<FileStamp> StampOf(NativeFile file);

// A temporary file being written is held so that another run, looking for
// what killed runs left, keeps it: returns a handle that holds it until
// closed, also after the writer's own is (kNoFile where the writer's own
// handle holds it: Windows).
NativeFile HoldWhileWritten(NativeFile file);
// Removes path when it is a regular file of this user that no program holds
// (HoldWhileWritten): what a killed run left. False when nothing was removed.
bool RemoveAbandoned(const std::string& path);

}  // namespace skin::detail
