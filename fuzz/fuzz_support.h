#pragma once
// Shared by the fuzz targets: how a broken invariant stops the run, and a
// cap on the pictures converted for display.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

}  // namespace fuzzsupport
