/*
 * Turns pictures embedded in the program into 32-bit pixels and, for menu icons, into GDI bitmaps.
 * ResourceBytes feeds both decoders: PngResource premultiplies what it decodes, while WicResource
 * goes through COM and keeps the converted pixels as they are. MenuIconBitmap chains the PNG route
 * with Resampled, when the drawing has another size than the one asked for, and BitmapOf. The
 * functions share no state, and a missing resource travels up as an empty vector, an empty
 * optional or a null bitmap.
 */
#include "resource_pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "com_ref.h"
#include "resource_ids.h"
#include "skin_png/png_codec.h"

namespace win32 {

namespace {

// Adding 127 before dividing by 255 rounds to nearest: alpha 128 and channel 200 give (25600 +
// 127) / 255 = 100. A result channel never exceeds the alpha, since 255 maps to the alpha itself,
// and GDI's alpha blending relies on that.
uint32_t premultiplied(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 0xFF) return argb;
    const auto channel = [&](int shift) { return ((argb >> shift & 0xFF) * a + 127) / 255 << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

}  // namespace

std::vector<unsigned char> ResourceBytes(HINSTANCE instance, int id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(instance, found);
    const DWORD size = SizeofResource(instance, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    // The locked memory belongs to the loaded module and is not freed, so callers get a copy of
    // their own.
    if (data == nullptr || size == 0) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

std::optional<Pixels> PngResource(HINSTANCE instance, int id) {
    const std::vector<unsigned char> bytes = ResourceBytes(instance, id);
    if (bytes.empty()) return std::nullopt;
    try {
        const skin::RgbaPicture picture = skinpng::DecodePng(bytes);
        Pixels pixels{static_cast<int>(picture.width), static_cast<int>(picture.height), picture.pixels};
        // Must come before any resampling, which mixes neighbouring pixels and expects colours
        // already weighted by alpha.
        for (uint32_t& value : pixels.values) value = premultiplied(value);
        return pixels;
    } catch (const std::exception&) {
        // A picture of our own that does not decode leaves its place empty.
        return std::nullopt;
    }
}

std::optional<Pixels> WicResource(HINSTANCE instance, int id) {
    // Declared before the COM objects so that it is destroyed after them: InitializeFromMemory
    // does not copy the bytes, and the decoder reads them through the stream as late as
    // CopyPixels.
    std::vector<unsigned char> bytes = ResourceBytes(instance, id);
    if (bytes.empty()) return std::nullopt;
    ComRef<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.out())))
        return std::nullopt;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICFormatConverter> converter;
    // Each call needs the object made by the one before it, so the chain stops at the first
    // failure.
    if (FAILED(factory->CreateStream(stream.typedOut())) ||
        FAILED(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.typedOut())) ||
        FAILED(decoder->GetFrame(0, frame.typedOut())) ||
        FAILED(factory->CreateFormatConverter(converter.typedOut())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0;
    UINT height = 0;
    // The limit keeps the arithmetic below in range: at most 4096 * 4096 * 4 = 67,108,864 bytes,
    // which fits the UINT that CopyPixels takes.
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > 4096 || height > 4096)
        return std::nullopt;
    Pixels pixels{static_cast<int>(width), static_cast<int>(height), std::vector<uint32_t>(size_t{width} * height)};
    // BGRA bytes in memory are 0xAARRGGBB values on this little-endian system.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.values.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.values.data()))))
        return std::nullopt;
    return pixels;
}

Pixels Resampled(const Pixels& pixels, int width, int height) {
    Pixels result{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height))};
    // An empty source leaves the result zero-filled; going on would give clamp an upper bound of
    // -1.
    if (pixels.width <= 0 || pixels.height <= 0 || width <= 0 || height <= 0) return result;
    // Reads beyond an edge repeat the edge pixel, since the corners below can lie one pixel
    // outside the source.
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, pixels.width - 1);
        y = std::clamp(y, 0, pixels.height - 1);
        return pixels.values[static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)];
    };
    const double sx = static_cast<double>(pixels.width) / width;
    const double sy = static_cast<double>(pixels.height) / height;
    for (int y = 0; y < height; ++y) {
        // Pixel centres of the target, in source coordinates.
        const double fy = (y + 0.5) * sy - 0.5;
        const int y0 = static_cast<int>(std::floor(fy));
        const double wy = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = (x + 0.5) * sx - 0.5;
            // floor, not a plain cast, because fx can be negative: from 16 to 20 pixels, x = 0
            // gives fx = -0.1, so x0 = -1 and wx = 0.9, and both neighbours clamp to pixel 0. A
            // cast would give x0 = 0 and a negative weight.
            const int x0 = static_cast<int>(std::floor(fx));
            const double wx = fx - x0;
            const uint32_t corners[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
            // The four weights add up to 1, so an area of one colour keeps it.
            const double weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
            uint32_t value = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                double sum = 0;
                for (int i = 0; i < 4; ++i) sum += weights[i] * (corners[i] >> shift & 0xFF);
                // The clamp absorbs floating-point overshoot, which could otherwise carry into the
                // next channel.
                value |= static_cast<uint32_t>(std::lround(std::clamp(sum, 0.0, 255.0))) << shift;
            }
            result.values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = value;
        }
    }
    return result;
}

HBITMAP BitmapOf(const Pixels& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) return bitmap;
    // Rows of 32-bit pixels have no padding in a DIB, so one copy covers them all; values must
    // hold exactly width * height entries.
    std::memcpy(bits, pixels.values.data(), pixels.values.size() * sizeof(uint32_t));
    return bitmap;
}

HBITMAP MenuIconBitmap(HINSTANCE instance, int icon, int size) {
    const bool large = size > 16;
    // Any size above 16 starts from the large drawing: icon 3 at size 24 loads resource 223 and is
    // reduced from 32. The two bases lie 20 apart, so an index has to stay below 20.
    std::optional<Pixels> drawn = PngResource(instance, (large ? ZORM_RES_MENU_ICON_2X : ZORM_RES_MENU_ICON) + icon);
    if (!drawn) return nullptr;
    if (drawn->width != size || drawn->height != size) *drawn = Resampled(*drawn, size, size);
    return BitmapOf(*drawn);
}

}  // namespace win32
