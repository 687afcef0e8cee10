#include "thumbnails.h"

#include <algorithm>
#include <cstdint>

#include "dpi_scaling.h"
#include "skin/bitmap.h"
#include "window/picture_fit.h"

namespace win32 {

namespace {

// Thumbnails kept at most, in bytes of device pixels: about 1,200 at 96 dpi,
// 300 at 192 dpi; never fewer than a large screen shows at once.
constexpr size_t kCacheBytes = size_t{32} << 20;
constexpr size_t kFewestKept = 256;

BITMAPINFO topDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Draws the picture's pixels into rect of the thumbnail.
void drawPicture(HBITMAP thumbnail, const skin::Bitmap& picture, const RECT& rect, bool ownSize) {
    const std::vector<uint32_t> pixels = picture.toRgb32();
    const BITMAPINFO source = topDownInfo(picture.width(), picture.height());
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) throw LastErrorFailure("Cannot draw a thumbnail");
    HGDIOBJ old = SelectObject(dc, thumbnail);
    // A picture at its own size is enlarged pixel by pixel on a dense screen,
    // never blurred; a larger one is scaled down smoothly.
    SetStretchBltMode(dc, ownSize ? COLORONCOLOR : HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, picture.width(),
                  picture.height(), pixels.data(), &source, DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
}

}  // namespace

HBITMAP DrawThumbnail(const skin::Bitmap& picture, Mark mark, UINT dpi, window::thumbnail::Size size) {
    const int logicalWidth = size.width;
    const int logicalHeight = size.height;
    const int width = Scaled(logicalWidth, dpi);
    const int height = Scaled(logicalHeight, dpi);
    const BITMAPINFO info = topDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP thumbnail = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (thumbnail == nullptr || bits == nullptr) throw LastErrorFailure("Cannot draw a thumbnail");

    const int logicalBorder = window::thumbnail::FrameWidth(mark);
    const int border = std::max(1, Scaled(logicalBorder, dpi));
    auto* pixels = static_cast<uint32_t*>(bits);
    // The DIB's pixels are 0xAARRGGBB, as the frame's colour is.
    const uint32_t frame = window::thumbnail::FrameColour(mark);
    const uint32_t white = 0xFFFFFFFFu;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= border && x < width - border && y >= border && y < height - border;
            pixels[static_cast<size_t>(y) * width + x] = inside ? white : frame;
        }
    }

    if (!picture.empty()) {
        const RECT inner{border, border, width - border, height - border};
        const int innerWidth = inner.right - inner.left;
        const int innerHeight = inner.bottom - inner.top;
        // Whether it fits is decided at 96 dpi, as the picture view decides it.
        const window::PictureRect fit = window::FitPicture(
            picture.width(), picture.height(), logicalWidth - 2 * logicalBorder, logicalHeight - 2 * logicalBorder);
        const bool ownSize = fit.width == picture.width() && fit.height == picture.height();
        RECT target{};
        if (ownSize) {
            const int shownWidth = std::min(innerWidth, Scaled(picture.width(), dpi));
            const int shownHeight = std::min(innerHeight, Scaled(picture.height(), dpi));
            target.left = inner.left + (innerWidth - shownWidth) / 2;
            target.top = inner.top + (innerHeight - shownHeight) / 2;
            target.right = target.left + shownWidth;
            target.bottom = target.top + shownHeight;
        } else {
            // Scaled down straight to device pixels, so a dense screen gets the detail it can show.
            const window::PictureRect device =
                window::FitPicture(picture.width(), picture.height(), innerWidth, innerHeight);
            target = {inner.left + device.left, inner.top + device.top, inner.left + device.left + device.width,
                      inner.top + device.top + device.height};
        }
        try {
            drawPicture(thumbnail, picture, target, ownSize);
        } catch (...) {
            DeleteObject(thumbnail);
            throw;
        }
        // GDI leaves the alpha byte as it pleases; the image list blends by it.
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) pixels[i] |= 0xFF000000u;
    }
    return thumbnail;
}

ThumbnailCache::~ThumbnailCache() {
    if (images_ != nullptr) ImageList_Destroy(images_);
}

HIMAGELIST ThumbnailCache::reset(UINT dpi, window::thumbnail::Size size) {
    HIMAGELIST previous = images_;
    const int width = Scaled(size.width, dpi);
    const int height = Scaled(size.height, dpi);
    images_ = ImageList_Create(width, height, ILC_COLOR32, 64, 64);
    if (images_ == nullptr) {
        images_ = previous;
        throw LastErrorFailure("Cannot make the thumbnails' image list");
    }
    if (previous != nullptr) ImageList_Destroy(previous);
    dpi_ = dpi;
    size_ = size;
    capacity_ = std::max(kFewestKept, kCacheBytes / (static_cast<size_t>(width) * height * 4));
    recent_.clear();
    byIndex_.clear();
    freeImages_.clear();
    return images_;
}

void ThumbnailCache::release(std::list<Kept>::iterator kept) {
    if (kept->image >= 0) freeImages_.push_back(kept->image);
    byIndex_.erase(kept->index);
    recent_.erase(kept);
}

int ThumbnailCache::imageOf(int index, const skin::Bitmap& picture, Mark mark) {
    if (images_ == nullptr) return I_IMAGENONE;
    if (const auto found = byIndex_.find(index); found != byIndex_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->image;
    }
    while (!recent_.empty() && recent_.size() >= capacity_) release(std::prev(recent_.end()));

    // Kept as failed first: a failure shown in a box repaints the list, which
    // must not draw (and fail) again.
    recent_.push_front({index, I_IMAGENONE});
    byIndex_[index] = recent_.begin();
    HBITMAP thumbnail = DrawThumbnail(picture, mark, dpi_, size_);
    ++made_;
    int image = -1;
    if (!freeImages_.empty()) {
        image = freeImages_.back();
        if (ImageList_Replace(images_, image, thumbnail, nullptr)) freeImages_.pop_back();
        else image = -1;
    } else {
        image = ImageList_Add(images_, thumbnail, nullptr);
    }
    DeleteObject(thumbnail);
    if (image < 0) throw LastErrorFailure("Cannot keep a thumbnail");
    recent_.front().image = image;
    return image;
}

void ThumbnailCache::forget(int index) {
    if (const auto found = byIndex_.find(index); found != byIndex_.end()) release(found->second);
}

void ThumbnailCache::clear() {
    recent_.clear();
    byIndex_.clear();
    freeImages_.clear();
    if (images_ != nullptr) ImageList_RemoveAll(images_);
}

}  // namespace win32
