// make-sample [--variant N] OUT.gcf: draws the sample skin's pictures and
// writes the skin. The output depends on nothing but this program, so it can
// be rebuilt at will.
//
// --variant 2 draws the same skin as a later firmware would bring it: the
// header word and one object entry changed, Img-4 and Img-5 redrawn in other
// colours, Img-6 stored in 32 bits instead of 24 (the same pixels) and Img-7
// drawn at 56 x 56 instead of 48 x 48; identifiers and the other pictures
// unchanged. examples/sample-v2.gcf is this variant.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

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

std::vector<SkinPicture> drawPictures(int firmware) {
    OpaqueBytes ids{0x5A4F524D};
    std::vector<SkinPicture> pictures;
    auto indexed = [&](const Canvas& c, int bits, size_t colours) {
        pictures.push_back(picture(ids, c, indexedBmp(c.width(), c.height(), bits, quantise(c, colours))));
    };
    indexed(drawDashboard(), 8, 256);
    indexed(drawPowerIcon(), 1, 2);
    indexed(drawMusicIcon(), 4, 16);
    indexed(drawMenuButton(firmware), 8, 64);
    Canvas navi = drawNaviButton(firmware);
    pictures.push_back(picture(ids, navi, rgb565Bmp(navi.width(), navi.height(), toRgb8(navi))));
    Canvas home = drawHomeIcon();
    pictures.push_back(picture(ids, home,
                               firmware >= 2 ? rgb32Bmp(home.width(), home.height(), toRgb8(home))
                                             : rgb24Bmp(home.width(), home.height(), toRgb8(home))));
    Canvas settings = drawSettingsIcon(firmware);
    pictures.push_back(picture(ids, settings, rgb32Bmp(settings.width(), settings.height(), toRgb8(settings))));
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    int firmware = 1;
    std::string out;
    // Parsed as gcftool parses its arguments: --help prints the usage, an
    // unknown option or a missing OUT is refused (exit 2) and never taken
    // for the file to write.
    CLI::App app{"Draws the sample skin's pictures and writes the skin.", "make-sample"};
    app.allow_windows_style_options(false);
    app.add_option("--variant", firmware, "1: the sample skin (default); 2: its later firmware's skin")
        ->check(CLI::IsMember({1, 2}));
    app.add_option("OUT", out, "Skin file to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::fprintf(stderr, "make-sample: %s\nusage: make-sample [--variant 1|2] OUT.gcf\n", e.what());
        return 2;
    }
    try {
        OpaqueBytes objectBytes{0x4F424A53};
        std::vector<ObjectEntry> objects;
        for (int i = 0; i < 3; ++i) objects.push_back(opaque<skin::kObjectEntrySize>(objectBytes));
        // A later firmware's third object: other bytes of the same stream.
        if (firmware >= 2) objects[2] = opaque<skin::kObjectEntrySize>(objectBytes);
        const uint32_t headerWord = 0x00000001u | uint32_t(firmware) << 16;
        Bytes skinBytes = buildSkin(objects, drawPictures(firmware), headerWord);

        skin::FileStream file(out, skin::FileStream::Mode::Create);
        file.write(skinBytes.data(), skinBytes.size());
        file.close();
        std::printf("%s: %zu bytes\n", out.c_str(), skinBytes.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sample: %s\n", e.what());
        return 1;
    }
}
