#pragma once
// Paths are UTF-8 strings throughout the program. On Windows a path made
// from a plain string would be read in the local code page instead, so
// every conversion between strings and std::filesystem goes through here.
// Defined with the system calls (native_file_*.cpp); neither ever throws.

#include <filesystem>
#include <string>

namespace skin {

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace skin
