#pragma once
// Pictures kept in the program's resources, made ready for GDI: the menu
// icons (PNG, decoded by the project's own decoder) as premultiplied 32-bit
// bitmaps for menu items, and the About logo (progressive JPEG, decoded by
// the Windows Imaging Component) as 32-bit pixels.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace win32 {

// Top-down 0xAARRGGBB pixels (alpha premultiplied where a picture has
// alpha), which is also a 32-bit DIB's memory layout.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> values;
};

// The bytes of an RCDATA resource of the program; empty when it has none.
std::vector<unsigned char> ResourceBytes(HINSTANCE instance, int id);

// A PNG resource decoded, alpha premultiplied; nothing when it is missing or
// does not decode.
std::optional<Pixels> PngResource(HINSTANCE instance, int id);

// A JPEG (or any picture WIC reads) resource decoded, opaque; nothing when it
// is missing or does not decode. COM must be initialised on this thread.
std::optional<Pixels> WicResource(HINSTANCE instance, int id);

// pixels resampled to width x height (bilinear, on premultiplied values).
Pixels Resampled(const Pixels& pixels, int width, int height);

// A 32-bit top-down DIB section holding pixels, for a menu item's bitmap;
// the caller deletes it.
HBITMAP BitmapOf(const Pixels& pixels);

// The menu icon of image-list index icon at size pixels: the 16-pixel
// drawing at 16, the 32-pixel one at 32, the nearer of the two resampled
// otherwise. The caller deletes it; nullptr when the icon is missing.
HBITMAP MenuIconBitmap(HINSTANCE instance, int icon, int size);

}  // namespace win32
