#pragma once
// A picture shown beside another in a window of its own: the compare mode's
// A | B | changed pixels, and the import plan's file | as stored | inexact
// pixels. The logic makes the whole picture and its texts; a view shows the
// description above the picture, scrolled when it is larger than the window.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "skin/rgba_picture.h"

namespace window {

struct SideBySide {
    std::string caption;      // the window's title
    std::string panels;       // what each panel shows, left to right ("A: night.gcf | B: day.gcf | changed pixels")
    std::string description;  // how the pictures differ, or why there is no picture
    std::optional<skin::RgbaPicture> picture;  // none when it would be too large, or could not be made
};

// The area a side-by-side window gives its picture at most before it scrolls.
inline constexpr uint32_t kSideBySideWidth = 960;
inline constexpr uint32_t kSideBySideHeight = 600;

// Screen pixels per picture pixel: a small picture is enlarged by whole
// pixels (at most 8 times) while it fits kSideBySideWidth x
// kSideBySideHeight, so that single changed pixels can be seen; a larger one
// is shown at its own size.
inline int SideBySideZoom(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return 1;
    const uint32_t zoom = std::min({kSideBySideWidth / width, kSideBySideHeight / height, uint32_t{8}});
    return static_cast<int>(std::max(zoom, uint32_t{1}));
}

}  // namespace window
