// The picture decoder on arbitrary bytes: decode, convert for display, encode.
// Any SkinError is an accepted outcome; a crash, a leak, a sanitizer report or
// a broken invariant is a finding.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzsupport::fail;
    try {
        skin::Bitmap picture = skin::Bitmap::decode(std::vector<unsigned char>(data, data + size));
        if (picture.width() < 0 || picture.height() < 0) fail("negative dimensions");
        if (size == 0 && !picture.empty()) fail("empty input gave a picture");
        if (fuzzsupport::worthConverting(picture)) {
            std::vector<uint32_t> pixels = picture.toRgb32();
            if (pixels.size() != static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()))
                fail("toRgb32 size is not width x height");
        }
        if (!fuzzsupport::worthEncoding(picture)) return 0;
        skin::MemoryStream out;
        picture.encode(out);
        if (out.size() != picture.encodedSize()) fail("encodedSize differs from the bytes encode wrote");
        if (size == 0 && out.size() != 0) fail("the empty picture wrote bytes");
        // An empty picture (a row count or width of 0) writes nothing, compressed or not.
        if (picture.isCompressed() && !picture.empty() && out.bytes() != std::vector<unsigned char>(data, data + size))
            fail("a compressed picture was not written back as its own bytes");
    } catch (const skin::SkinError&) {}
    return 0;
}
