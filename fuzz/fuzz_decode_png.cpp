// DecodePng on arbitrary bytes: what a dropped, imported or downloaded PNG
// goes through. Refusals are "PNG image is not valid (...)"; a decoded
// picture holds width x height pixels within the decoder's limit, says it has
// alpha exactly when some pixel is not opaque, and comes back unchanged
// through our own encoder.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "skin/bitmap.h"
#include "skin/failure.h"
#include "skin/rgba_picture.h"
#include "skin_png/png_codec.h"

namespace {

using fuzzsupport::fail;

void checkRefusal(const skin::SkinError& e) {
    if (e.kind() != skin::FailureKind::InvalidImage) fail("a refusal other than an invalid image");
    if (std::string(e.what()).rfind("PNG image is not valid (", 0) != 0) fail("a refusal without the PNG text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    skin::RgbaPicture picture;
    try {
        picture = skinpng::DecodePng(std::vector<unsigned char>(data, data + size));
    } catch (const skin::SkinError& e) {
        checkRefusal(e);
        return 0;
    }
    const uint64_t pixels = uint64_t{picture.width} * picture.height;
    if (pixels == 0) fail("an empty picture decoded");
    if (picture.pixels.size() != pixels) fail("pixels are not width x height");
    if (pixels * 4 > skin::kMaxDecodedPixelBytes) fail("a picture beyond the decoder's limit decoded");
    bool translucent = false;
    for (const uint32_t pixel : picture.pixels) translucent = translucent || pixel >> 24 != 0xFF;
    if (translucent != picture.hasAlpha) fail("hasAlpha does not tell whether some pixel is not opaque");

    if (pixels > fuzzsupport::kMaxConvertedPixels) return 0;
    skin::RgbaPicture again;
    try {
        again = skinpng::DecodePng(skinpng::EncodePng(picture));
    } catch (const skin::SkinError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fail("the encoder wrote a PNG the decoder refuses");
    }
    if (again.width != picture.width || again.height != picture.height) fail("dimensions changed");
    if (again.pixels != picture.pixels) fail("pixels changed");
    if (again.hasAlpha != picture.hasAlpha) fail("alpha changed");
    return 0;
}
