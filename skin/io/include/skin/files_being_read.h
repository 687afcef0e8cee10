#pragma once
// No file the program writes may be a file it reads. Every file opened for
// reading (FileStream) is listed by what it is, whatever path named it,
// while it is open; a loaded skin keeps its file listed while the document
// lives (FileBeingRead); and inside a ReadRun every file read stays listed to
// the run's end, so that a command that read a picture file cannot write over
// it afterwards. TemporaryFile, through which every file is written, refuses
// a target that leads to a listed file.

#include <cstdint>
#include <optional>
#include <string>

namespace skin {

class FileStream;

// What an open file is and how it stood at a moment: its identity, its size
// and the times its content and its entry last changed. Two stamps of one
// file differ once any byte of it was written.
struct FileStamp {
    uint64_t volume = 0;
    uint64_t fileHigh = 0;
    uint64_t fileLow = 0;
    uint64_t size = 0;
    int64_t modified = 0;
    int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

// The open file's stamp now; nothing when the system cannot tell.
std::optional<FileStamp> StampOf(const FileStream& file);

// Whether the file open as file, and the file path leads to now, are still
// the file stamped as then: the same file, not changed since.
bool StillAsStamped(const FileStream& file, const std::string& path, const FileStamp& then);

// A file listed as being read for as long as this lives; copies list it too.
class FileBeingRead {
public:
    FileBeingRead() = default;
    explicit FileBeingRead(const FileStream& file);
    FileBeingRead(const FileBeingRead& other);
    FileBeingRead& operator=(const FileBeingRead& other);
    ~FileBeingRead();

    // How the file stood when it was listed; nothing when it is not listed.
    const std::optional<FileStamp>& stamp() const { return stamp_; }

private:
    void list();
    void unlist();

    std::optional<FileStamp> stamp_;
    uint64_t token_ = 0;
};

// While one lives, every file opened for reading stays listed after it is
// closed, until the last ReadRun ends. For a command run from start to end
// (gcftool); a window, which reads and writes for hours, lists only what is
// open or loaded.
class ReadRun {
public:
    ReadRun();
    ~ReadRun();
    ReadRun(const ReadRun&) = delete;
    ReadRun& operator=(const ReadRun&) = delete;
};

// Raises "Cannot create file <target>" with the reason "it is the skin being
// read" when target, its links followed, is a listed file.
void RequireNotBeingRead(const std::string& target);

namespace detail {
// Lists an identity (the volume and the file's two index words); returns the
// token that takes it off again.
uint64_t ListBeingRead(uint64_t volume, uint64_t fileHigh, uint64_t fileLow);
void UnlistBeingRead(uint64_t token) noexcept;
}  // namespace detail

}  // namespace skin
