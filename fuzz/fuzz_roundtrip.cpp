// decode -> encode -> decode: a picture written as BMP and read back has the
// same dimensions and the same pixels. This is what a skin save relies on when
// it stores every picture through the encoder.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzsupport::fail;
    skin::Bitmap first;
    try {
        first = skin::Bitmap::decode(std::vector<unsigned char>(data, data + size));
    } catch (const skin::SkinError&) {
        return 0;  // not a picture: nothing to round-trip
    }
    // An empty picture writes nothing and comes back as the 0 x 0 picture.
    if (first.empty() || !fuzzsupport::worthEncoding(first)) return 0;
    skin::MemoryStream encoded;
    first.encode(encoded);

    skin::Bitmap second;
    try {
        second = skin::Bitmap::decode(encoded.take());
    } catch (const skin::SkinError&) {
        fail("the encoder wrote a BMP the decoder refuses");
    }
    if (second.width() != first.width() || second.height() != first.height()) fail("dimensions changed");
    if (second.bitsPerPixel() != first.bitsPerPixel()) fail("pixel format changed");
    if (fuzzsupport::worthConverting(first) && first.toRgb32() != second.toRgb32()) fail("pixels changed");
    return 0;
}
