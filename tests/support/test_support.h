#pragma once
// Helpers shared by the core tests: temporary folders and whole-file I/O.
// Paths are UTF-8 strings, as everywhere in the program.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system temp dir, removed with its content on scope exit.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // name is UTF-8, and so is the path returned.
    std::string file(const std::string& name) const;

private:
    std::filesystem::path path_;
};

std::vector<unsigned char> readFile(const std::string& path);
// Names of the entries in a folder, sorted: shows what a failure left behind.
std::vector<std::string> listing(const std::filesystem::path& folder);
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// The path in upper case with forward slashes: on Windows another spelling
// of the same file.
std::string otherSpelling(std::string path);

}  // namespace testsupport
