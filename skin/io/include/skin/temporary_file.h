#pragma once
// The one way the program writes a file: beside its final place, moved over it
// only when complete, so that a failed write never leaves a half-written file
// under the final name and an existing file there keeps its content.
//
// Where the system has files without a name (Linux's O_TMPFILE), the file
// being written has none until it is complete, and an existing target is
// replaced through a hidden name given to it just before the move. Elsewhere
// the file is hidden beside the target from the start. An interrupted program
// removes its hidden files (RemovePendingTemporaryFiles); one killed outright
// cannot, and what it left is removed by the next write of the same target:
// a hidden file "." + the target's name + ".zsm-" + 6 letters or digits that
// no running program holds (RemoveLeftoverTemporaryFiles).
//
// A target that is a file being read (files_being_read.h) is refused, and a
// link standing at the target's name is replaced, as a file there is, never
// written through.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "skin/byte_stream.h"

namespace skin {

// Whether a new TemporaryFile looks for what killed runs left for its target.
enum class Leftovers {
    Remove,          // the folder is read once for this file
    AlreadyRemoved,  // the caller did it for many files at once (PictureFolder)
};

enum class Durability {
    Synced,    // the data, then the folder's entry, reach the disk before commit returns
    Unsynced,  // left to the kernel: for files that are copies of something kept elsewhere
};

class TemporaryFile {
public:
    // Creates an empty file for the folder of target, unnamed where the
    // system allows, else uniquely named and hidden, and opens it for
    // writing. Raises "Cannot create file <target>", with the reason "it is
    // the skin being read" for a target that leads to a file being read.
    explicit TemporaryFile(const std::string& target, Leftovers leftovers = Leftovers::Remove);
    // Removes the file unless it was committed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The file's name while it is written; empty when it has none.
    const std::string& path() const { return path_; }
    FileStream& stream() { return *stream_; }

    // Writes out what is buffered, syncs as asked, and puts the file in the
    // target's place: an unnamed file is linked there (through a fresh name
    // moved over an existing target), a named one moved over it. With Synced
    // the folder is synced afterwards, so that the new name survives a power
    // cut. Raises the write error, or "Cannot create file <target>" when the
    // file cannot be put in place.
    void commit(Durability durability = Durability::Synced);

private:
    void createNamed();
    void publishUnnamed();
    void releaseHold() noexcept;
    std::string freshName() const;

    std::string target_;  // the name the file takes
    std::string folder_;  // target_'s folder
    std::string stem_;    // "." + the file name + ".zsm-": the start of a fresh name
    std::string path_;    // empty while the file has no name
    std::optional<FileStream> stream_;
    std::intptr_t held_ = -1;  // holds the file against RemoveLeftoverTemporaryFiles
    int pendingSlot_ = -1;     // where path_ is listed for RemovePendingTemporaryFiles
    bool unnamed_ = false;
    bool committed_ = false;
};

// Writes target through write(stream) in a TemporaryFile and commits it.
void WriteFileReplacing(const std::string& target, const std::function<void(ByteStream&)>& write,
                        Durability durability = Durability::Synced);

// Removes every named temporary file not yet committed, of every thread.
// Async-signal-safe: for a program that ends on a signal.
void RemovePendingTemporaryFiles() noexcept;

// From now on an interruption (SIGINT, SIGTERM, SIGHUP; the console's Ctrl+C,
// Ctrl+Break or close on Windows) removes the pending temporary files, then
// ends the program as the interruption would have. For programs whose
// interruption means "stop" (gcftool); call once, early.
void RemoveTemporaryFilesWhenInterrupted();

// Removes from folder the hidden files of killed runs: those whose target's
// name, as the hidden name holds it (cut to fit within 255 bytes), of
// accepts, and which no running program holds. Others' files, links and
// folders stay. A folder that cannot be read is left as it is.
void RemoveLeftoverTemporaryFiles(const std::string& folder, const std::function<bool(const std::string&)>& of);

// Whether new temporary files may be unnamed (the default). false gives the
// named files of a file system without unnamed ones, for tests of that way.
void AllowUnnamedTemporaryFiles(bool allow);

}  // namespace skin
