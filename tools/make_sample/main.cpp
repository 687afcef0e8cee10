// make-sample OUT.gcf: draws the sample skin's pictures and writes the skin.
// The output depends on nothing but this program, so it can be rebuilt at will.

#include <cstdio>
#include <exception>
#include <string>

#include "artwork.h"
#include "bmp_bytes.h"
#include "palette.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/skin_format.h"
#include "skin_image.h"

namespace {

using namespace sample;

// splitmix64: a fixed stream of opaque bytes for identifiers and objects.
struct OpaqueBytes {
    uint64_t state;
    unsigned char next() {
        if (used == 8) {
            uint64_t z = (state += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
            used = 0;
        }
        return static_cast<unsigned char>(word >> (8 * used++));
    }
    uint64_t word = 0;
    int used = 8;
};

template <size_t N>
std::array<unsigned char, N> opaque(OpaqueBytes& source) {
    std::array<unsigned char, N> bytes{};
    for (auto& b : bytes) b = source.next();
    return bytes;
}

SkinPicture picture(OpaqueBytes& ids, const Canvas& canvas, Bytes bmp) {
    return {opaque<skin::kIdentifierSize>(ids), static_cast<uint16_t>(canvas.width()),
            static_cast<uint16_t>(canvas.height()), std::move(bmp)};
}

std::vector<SkinPicture> drawPictures() {
    OpaqueBytes ids{0x5A4F524D};
    std::vector<SkinPicture> pictures;
    auto indexed = [&](const Canvas& c, int bits, size_t colours) {
        pictures.push_back(picture(ids, c, indexedBmp(c.width(), c.height(), bits, quantise(c, colours))));
    };
    indexed(drawDashboard(), 8, 256);
    indexed(drawPowerIcon(), 1, 2);
    indexed(drawMusicIcon(), 4, 16);
    indexed(drawMenuButton(), 8, 64);
    Canvas navi = drawNaviButton();
    pictures.push_back(picture(ids, navi, rgb565Bmp(navi.width(), navi.height(), toRgb8(navi))));
    Canvas home = drawHomeIcon();
    pictures.push_back(picture(ids, home, rgb24Bmp(home.width(), home.height(), toRgb8(home))));
    Canvas settings = drawSettingsIcon();
    pictures.push_back(picture(ids, settings, rgb32Bmp(settings.width(), settings.height(), toRgb8(settings))));
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample OUT.gcf\n");
        return 2;
    }
    try {
        OpaqueBytes objectBytes{0x4F424A53};
        std::vector<ObjectEntry> objects;
        for (int i = 0; i < 3; ++i) objects.push_back(opaque<skin::kObjectEntrySize>(objectBytes));
        Bytes skinBytes = buildSkin(objects, drawPictures());

        skin::FileStream out(argv[1], skin::FileStream::Mode::Create);
        out.write(skinBytes.data(), skinBytes.size());
        out.close();
        std::printf("%s: %zu bytes\n", argv[1], skinBytes.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sample: %s\n", e.what());
        return 1;
    }
}
