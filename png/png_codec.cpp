// PNG through libspng.

#include "skin_png/png_codec.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "skin/checked_math.h"
#include "skin/failure.h"
#include "skin/picture_folder.h"
#include "skin/temporary_file.h"

namespace skinpng {

namespace {

// Ancillary chunks are not used; these bound what a hostile file can make
// the decoder keep of them.
constexpr size_t kChunkSizeLimit = size_t{1} << 20;
constexpr size_t kChunkCacheLimit = size_t{8} << 20;
constexpr unsigned kChannels = 4;  // RGBA, as decoded
// Deflate gives at most this many bytes per byte it reads (a 258-byte match
// coded in two bits).
constexpr uint64_t kMaxInflateRatio = 1032;

skin::SkinError invalidPng(const std::string& why) {
    return skin::SkinError(skin::FailureKind::InvalidImage, "PNG image is not valid (" + why + ")");
}

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

Context newContext(int flags) {
    Context ctx(spng_ctx_new(flags));
    if (!ctx) throw std::bad_alloc();
    return ctx;
}

void check(int error) {
    if (error != 0) throw invalidPng(spng_strerror(error));
}

}  // namespace

skin::RgbaPicture DecodePng(const std::vector<unsigned char>& bytes) {
    Context ctx = newContext(0);
    check(spng_set_chunk_limits(ctx.get(), kChunkSizeLimit, kChunkCacheLimit));
    check(spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()));
    spng_ihdr ihdr{};
    check(spng_get_ihdr(ctx.get(), &ihdr));

    // 16-bit samples are decoded whole and reduced here with rounding,
    // v * 255 / 65535, the most accurate reduction; libspng's 8-bit output
    // drops the low byte, which is off by one for about half the values.
    const bool sixteenBits = ihdr.bit_depth == 16;
    const int format = sixteenBits ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    const unsigned sampleBytes = sixteenBits ? 2 : 1;

    // The dimensions come from the file: the decoded size is checked before
    // anything is allocated for it.
    const std::optional<uint64_t> pixelCount = skin::checkedMul(ihdr.width, ihdr.height);
    const std::optional<uint64_t> decodedBytes =
        pixelCount ? skin::checkedMul(*pixelCount, uint64_t{kChannels} * sampleBytes) : std::nullopt;
    if (!decodedBytes || *decodedBytes > skin::kMaxDecodedPixelBytes || *decodedBytes == 0)
        throw invalidPng(std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + " pixels");
    // Rows the file is too short to hold are refused before their buffer is
    // allocated: a few bytes may claim the whole limit.
    size_t rowBytes = 0;
    check(spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &rowBytes));
    if (rowBytes / kMaxInflateRatio > bytes.size())
        throw invalidPng(std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) + " pixels in " +
                         std::to_string(bytes.size()) + " bytes");
    size_t length = 0;
    check(spng_decoded_image_size(ctx.get(), format, &length));
    if (length != *decodedBytes) throw invalidPng("unexpected decoded size");

    std::vector<unsigned char> decoded(length);
    check(spng_decode_image(ctx.get(), decoded.data(), decoded.size(), format, SPNG_DECODE_TRNS));
    // Decoding stops at the last row, which may be before the CRC of the
    // IDAT chunk that holds it: reading on to IEND checks that CRC, and that
    // the file ends as a PNG must.
    check(spng_decode_chunks(ctx.get()));

    spng_trns trns{};
    const bool declaresAlpha = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                               ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                               spng_get_trns(ctx.get(), &trns) == 0;

    // Sample k of pixel i, in 8 bits.
    const auto sample = [&](size_t i, size_t k) -> uint32_t {
        if (!sixteenBits) return decoded[kChannels * i + k];
        uint16_t v = 0;  // host-endian, as libspng writes it
        std::memcpy(&v, decoded.data() + 2 * (kChannels * i + k), sizeof v);
        return (uint32_t{v} * 255 + 32767) / 65535;
    };

    skin::RgbaPicture picture;
    picture.width = ihdr.width;
    picture.height = ihdr.height;
    picture.pixels.resize(static_cast<size_t>(*pixelCount));
    bool translucent = false;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t alpha = declaresAlpha ? sample(i, 3) : 0xFFu;
        translucent = translucent || alpha != 0xFF;
        picture.pixels[i] = alpha << 24 | sample(i, 0) << 16 | sample(i, 1) << 8 | sample(i, 2);
    }
    // An alpha that is opaque everywhere says nothing: many editors add one.
    picture.hasAlpha = translucent;
    return picture;
}

std::vector<unsigned char> EncodePng(const skin::RgbaPicture& picture) {
    skin::RequireConsistent(picture);
    if (picture.width == 0 || picture.height == 0) throw invalidPng("an empty picture has no PNG");
    const unsigned channels = picture.hasAlpha ? 4 : 3;
    std::vector<unsigned char> raw;
    raw.reserve(picture.pixels.size() * channels);
    for (const uint32_t c : picture.pixels) {
        raw.push_back(static_cast<unsigned char>(c >> 16));
        raw.push_back(static_cast<unsigned char>(c >> 8));
        raw.push_back(static_cast<unsigned char>(c));
        if (picture.hasAlpha) raw.push_back(static_cast<unsigned char>(c >> 24));
    }

    Context ctx = newContext(SPNG_CTX_ENCODER);
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1));
    spng_ihdr ihdr{};
    ihdr.width = picture.width;
    ihdr.height = picture.height;
    ihdr.bit_depth = 8;
    ihdr.color_type =
        static_cast<uint8_t>(picture.hasAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR);
    check(spng_set_ihdr(ctx.get(), &ihdr));
    check(spng_encode_image(ctx.get(), raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));

    size_t length = 0;
    int error = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> buffer(
        static_cast<unsigned char*>(spng_get_png_buffer(ctx.get(), &length, &error)), &std::free);
    check(error);
    if (!buffer) throw invalidPng("no encoded data");
    return {buffer.get(), buffer.get() + length};
}

void WritePngFile(const std::string& path, const skin::RgbaPicture& picture) {
    const std::vector<unsigned char> png = EncodePng(picture);
    skin::WriteFileReplacing(path, [&](skin::ByteStream& out) { out.write(png.data(), png.size()); });
}

size_t ExportAllPictures(const skin::SkinDocument& doc, const std::string& folder, skin::SkinObserver& observer) {
    observer.progressRange(0, static_cast<int>(doc.entries().size()), 0);
    skin::PictureFolder out(folder, ".png");
    skin::WriteDecodedPictures(
        out, doc.entries(),
        [](const skin::Bitmap& picture, skin::ByteStream& file) {
            const std::vector<unsigned char> png = EncodePng(skin::ToRgba(picture));
            file.write(png.data(), png.size());
        },
        observer);
    return out.written();
}

}  // namespace skinpng
