/*
 * Gives tests a scratch folder of their own and whole-file reads and writes that throw when a file
 * cannot be opened or written, so a broken setup ends the test there. String paths are UTF-8 and
 * go through skin::PathFromUtf8 before they reach the standard library. The folder lives exactly
 * as long as its TempDir object.
 */
#include "support/test_support.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "skin/utf8_path.h"

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("zorm-test-" + std::to_string(rd()));
        // create_directory returns false when the folder already exists, so a clash draws another
        // number and a folder made elsewhere is never adopted, and later deleted, as this object's
        // own.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights come back first, since a folder left read-only by a test could not be emptied.
    // The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
    return skin::Utf8FromPath(path_ / skin::PathFromUtf8(name));
}

std::vector<std::string> listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(skin::Utf8FromPath(entry.path().filename()));
    // directory_iterator gives entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(skin::PathFromUtf8(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(skin::PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string otherSpelling(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // toupper is undefined for negative values, which UTF-8 bytes above 127 are where char is
    // signed.
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return path;
}

}  // namespace testsupport
