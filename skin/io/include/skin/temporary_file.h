#pragma once
// The one way the program writes a file: beside its final place, moved over it
// only when complete, so that a failed write never leaves a half-written file
// under the final name and an existing file there keeps its content.

#include <functional>
#include <optional>
#include <string>

#include "skin/byte_stream.h"

namespace skin {

enum class Durability {
    Synced,    // the data, then the folder's entry, reach the disk before commit returns
    Unsynced,  // left to the kernel: for files that are copies of something kept elsewhere
};

class TemporaryFile {
public:
    // Creates an empty, uniquely named hidden file in the folder of target,
    // following target when it is a symbolic link so that the link survives,
    // and opens it for writing. Raises "Cannot create file <target>".
    explicit TemporaryFile(const std::string& target);
    // Removes the file unless it was committed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    FileStream& stream() { return *stream_; }

    // Writes out what is buffered, syncs as asked, closes the file and moves
    // it over the target; with Synced, the folder is synced after the move so
    // that the new name survives a power cut. Raises the write error, or
    // "Cannot create file <target>" when the move fails.
    void commit(Durability durability = Durability::Synced);

private:
    std::string target_;    // as the caller named it, for messages
    std::string resolved_;  // the file the name leads to through links
    std::string path_;
    std::optional<FileStream> stream_;
    bool committed_ = false;
};

// Writes target through write(stream) in a TemporaryFile and commits it.
void WriteFileReplacing(const std::string& target, const std::function<void(ByteStream&)>& write,
                        Durability durability = Durability::Synced);

}  // namespace skin
