#pragma once
// Shared by the fuzz targets: how a broken invariant stops the run, caps on
// the pictures converted for display and encoded, and the private folder
// that saved skins go to.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "skin/bitmap.h"

namespace fuzzsupport {

// A broken invariant is a finding: abort so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// toRgb32 of a picture near the decoder's 256 MiB limit takes a second and
// as much memory; such sizes exercise no code that smaller ones do not, so the
// targets convert only pictures up to this many pixels (1 MiB of output).
inline constexpr uint64_t kMaxConvertedPixels = uint64_t{1} << 18;

inline bool worthConverting(const skin::Bitmap& picture) {
    return static_cast<uint64_t>(picture.width()) * static_cast<uint64_t>(picture.height()) <= kMaxConvertedPixels;
}

// The decoder accepts rows missing at the end, and the encoder writes them
// all: 63 bytes may claim 12 million rows and encode to 100 MB. Encoding such
// a picture is as slow as its size and no different in kind, so the targets
// encode only pictures up to this many bytes.
inline constexpr uint64_t kMaxEncodedBytes = uint64_t{16} << 20;

inline bool worthEncoding(const skin::Bitmap& picture) { return picture.encodedSize() <= kMaxEncodedBytes; }

// A private folder for the skins a target saves, on tmpfs where there is one,
// removed when the run ends.
struct Workspace {
    std::filesystem::path folder;
    std::string savedPath;

    Workspace() {
        std::string base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/zorm-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
        folder = pattern;
        savedPath = (folder / "saved.gcf").string();
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
};

inline Workspace& workspace() {
    static Workspace w;
    return w;
}

}  // namespace fuzzsupport
