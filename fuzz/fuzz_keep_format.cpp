// Keep-format conversion of any picture the decoder accepts: the picture's own
// pixels convert back to exactly its encoding (RLE aside, which is stored
// uncompressed), and new pixels of another size come out as a picture the
// decoder reads, in the stored bits, uncompressed, of the new size. This is
// what a folder import relies on when it writes into a hostile skin's format.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/keep_format.h"
#include "skin/rgba_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzsupport::fail;
    skin::Bitmap stored;
    try {
        stored = skin::Bitmap::decode(std::vector<unsigned char>(data, data + size));
    } catch (const skin::SkinError&) {
        return 0;  // not a picture: no format to keep
    }
    if (stored.empty() || !fuzzsupport::worthEncoding(stored) || !fuzzsupport::worthConverting(stored)) return 0;

    const skin::RgbaPicture own = skin::ToRgba(stored);
    const skin::KeptFormat same = skin::EncodeInStoredFormat(stored, own);
    if (!stored.isCompressed()) {
        skin::MemoryStream encoded;
        stored.encode(encoded);
        if (same.bmp != encoded.bytes()) fail("the picture's own pixels did not convert to its encoding");
        if (same.inexactPixels != 0) fail("the picture's own pixels counted as inexact");
    }

    // New pixels, one column wider, coloured by the input's bytes.
    skin::RgbaPicture edited{.width = own.width + 1, .height = own.height, .pixels = {}, .hasAlpha = own.hasAlpha};
    edited.pixels.resize(static_cast<size_t>(edited.width) * edited.height);
    for (size_t i = 0; i < edited.pixels.size(); ++i) {
        const size_t k = (i * 4) % size;
        edited.pixels[i] = uint32_t{data[k]} << 24 | uint32_t{data[(k + 1) % size]} << 16 |
                           uint32_t{data[(k + 2) % size]} << 8 | data[(k + 3) % size];
    }
    skin::KeptFormat kept;
    try {
        kept = skin::EncodeInStoredFormat(stored, edited);
    } catch (const skin::SkinError& e) {
        if (e.kind() != skin::FailureKind::TooLarge) fail("a conversion failed other than too large");
        return 0;
    }
    skin::Bitmap back;
    try {
        back = skin::Bitmap::decode(kept.bmp);
    } catch (const skin::SkinError&) {
        fail("the conversion wrote a BMP the decoder refuses");
    }
    if (back.width() != static_cast<int>(edited.width) || back.height() != static_cast<int>(edited.height))
        fail("dimensions differ from the new pixels");
    if (back.bitsPerPixel() != stored.bitsPerPixel()) fail("pixel format changed");
    if (back.isCompressed()) fail("the conversion wrote compressed rows");
    if (kept.inexactPixels > edited.pixels.size()) fail("more inexact pixels than pixels");
    return 0;
}
