#pragma once
// Thumbnails: each picture drawn in a frame (the overview's 96 x 72, the
// import plan's 64 x 40) at the window's DPI, and an image list of those
// drawn so far, bounded, so a skin of 4096 pictures scrolls through it
// without holding every thumbnail.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <list>
#include <unordered_map>
#include <vector>

namespace skin {
class Bitmap;
}

namespace win32 {

inline constexpr int kThumbnailWidth = 96;
inline constexpr int kThumbnailHeight = 72;
inline constexpr COLORREF kThumbnailFrame = RGB(0x9A, 0xA3, 0xAD);
inline constexpr COLORREF kReplacedFrame = RGB(0xE0, 0x6C, 0x00);
// Compare mode's mark: the colour of the changed pixels side by side.
inline constexpr COLORREF kDiffersFrame = RGB(0xFF, 0x00, 0xFF);
// The import plan's thumbnails.
inline constexpr int kSmallThumbnailWidth = 64;
inline constexpr int kSmallThumbnailHeight = 40;

// What a thumbnail's frame marks: a difference before a replacement.
enum class ThumbnailMark { None, Replaced, Differs };

// The frame's width at 96 dpi: 1 pixel, 3 for a marked picture.
int ThumbnailBorder(ThumbnailMark mark);

// The thumbnail of picture in a frame of width x height (at 96 dpi), in
// device pixels at dpi, a 32-bit top-down DIB section: the frame, white
// inside, and the picture fitted into the inside (at its own size, enlarged
// pixel by pixel on a dense screen, when it fits; otherwise scaled down with
// halftone). The empty picture (one that never decoded) gives the empty
// frame. The caller deletes the bitmap.
HBITMAP DrawThumbnail(const skin::Bitmap& picture, ThumbnailMark mark, UINT dpi, int width = kThumbnailWidth,
                      int height = kThumbnailHeight);

class ThumbnailCache {
public:
    ThumbnailCache() = default;
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // A new, empty image list of thumbnails of width x height (at 96 dpi)
    // for dpi; the previous one is destroyed (after the list view has been
    // given the new one).
    HIMAGELIST reset(UINT dpi, int width = kThumbnailWidth, int height = kThumbnailHeight);
    HIMAGELIST imageList() const { return images_; }
    // The image of picture index, drawn now unless it is kept; the least
    // recently used image makes room when the list is full. A picture whose
    // drawing failed has no image (I_IMAGENONE) until it is forgotten.
    int imageOf(int index, const skin::Bitmap& picture, ThumbnailMark mark);
    // How many thumbnails have been drawn (the cache at work).
    int made() const { return made_; }
    // Picture index changed: its image is drawn again when next asked for.
    void forget(int index);
    // Every image is drawn again when next asked for (another skin, another DPI).
    void clear();
    // How many images the list may hold at this DPI.
    size_t capacity() const { return capacity_; }

private:
    struct Kept {
        int index;
        int image;  // in the image list, or I_IMAGENONE after a failed drawing
    };
    void release(std::list<Kept>::iterator kept);

    HIMAGELIST images_ = nullptr;
    UINT dpi_ = 0;
    int width_ = kThumbnailWidth;
    int height_ = kThumbnailHeight;
    size_t capacity_ = 0;
    int made_ = 0;
    std::list<Kept> recent_;  // most recently used first
    std::unordered_map<int, std::list<Kept>::iterator> byIndex_;
    std::vector<int> freeImages_;
};

}  // namespace win32
