#pragma once
// A file written beside its final place and moved over it only when complete,
// so that a failed write never leaves a half-written file under the final
// name and an existing file there keeps its content.

#include <string>

namespace skin {

class TemporaryFile {
public:
    // Creates an empty, uniquely named hidden file in the folder of target,
    // following target when it is a symbolic link so that the link survives.
    // Raises "Cannot create file <target>".
    explicit TemporaryFile(const std::string& target);
    // Removes the file unless it was committed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    // Moves the file over the target. Raises "Cannot create file <target>".
    void commit();

private:
    std::string target_;    // as the caller named it, for messages
    std::string resolved_;  // the file the name leads to through links
    std::string path_;
    bool committed_ = false;
};

}  // namespace skin
