#pragma once
// Thumbnails: each picture drawn in a frame (the sizes, colours and marks of
// window/thumbnails.h) at the window's DPI, and an image list of those drawn
// so far, bounded, so a skin of 4096 pictures scrolls through it without
// holding every thumbnail.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <list>
#include <unordered_map>
#include <vector>

#include "window/thumbnails.h"

namespace skin {
class Bitmap;
}

namespace win32 {

using window::thumbnail::Mark;

// The thumbnail of picture in a frame of size (at 96 dpi), in
// device pixels at dpi, a 32-bit top-down DIB section: the frame, white
// inside, and the picture fitted into the inside (at its own size, enlarged
// pixel by pixel on a dense screen, when it fits; otherwise scaled down with
// halftone). The empty picture (one that never decoded) gives the empty
// frame. The caller deletes the bitmap.
HBITMAP DrawThumbnail(const skin::Bitmap& picture, Mark mark, UINT dpi,
                      window::thumbnail::Size size = window::thumbnail::kOverview);

class ThumbnailCache {
public:
    ThumbnailCache() = default;
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // A new, empty image list of thumbnails of size (at 96 dpi)
    // for dpi; the previous one is destroyed (after the list view has been
    // given the new one).
    HIMAGELIST reset(UINT dpi, window::thumbnail::Size size = window::thumbnail::kOverview);
    HIMAGELIST imageList() const { return images_; }
    // The image of picture index, drawn now unless it is kept; the least
    // recently used image makes room when the list is full. A picture whose
    // drawing failed has no image (I_IMAGENONE) until it is forgotten.
    int imageOf(int index, const skin::Bitmap& picture, Mark mark);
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
    window::thumbnail::Size size_ = window::thumbnail::kOverview;
    size_t capacity_ = 0;
    int made_ = 0;
    std::list<Kept> recent_;  // most recently used first
    std::unordered_map<int, std::list<Kept>::iterator> byIndex_;
    std::vector<int> freeImages_;
};

}  // namespace win32
