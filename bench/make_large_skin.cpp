// make-large-skin OUT.gcf [DIVISOR | --mib N]: writes a skin like the largest
// ones seen on head units: 1,500 pictures, about 300 MB. DIVISOR > 1 writes a
// skin with that many times fewer pictures of each kind (for profiling under
// a slow tool); --mib N scales the count of each kind so that the skin holds
// about N MiB (the size curve of the benchmark). The same arguments always
// give the same bytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "bench_pictures.h"
#include "skin/byte_stream.h"
#include "skin/picture_table.h"
#include "skin/skin_builder.h"
#include "skin/skin_format.h"

namespace {

using bench::PictureKind;

struct KindCount {
    PictureKind kind;
    int count;
};

// 210 backgrounds make up most of the bytes; buttons and icons most of the count.
constexpr KindCount kMix[] = {
    {PictureKind::Background24, 110}, {PictureKind::Background32, 60}, {PictureKind::Background32Masks, 40},
    {PictureKind::Button565, 640},    {PictureKind::Icon8, 630},       {PictureKind::Mask1, 20},
};
constexpr uint16_t kObjectCount = 240;
constexpr int kTrailingEvery = 50;  // every 50th picture carries 2 bytes after its rows

// Directory order mixes the kinds, as skins list pictures screen by screen.
constexpr double kFullMiB = 290.1;  // the skin of the full mix

std::vector<PictureKind> pictureOrder(int divisor, double scale) {
    std::vector<PictureKind> order;
    for (const KindCount& k : kMix) {
        const int n = scale > 0 ? std::max(1, static_cast<int>(k.count * scale + 0.5)) : std::max(1, k.count / divisor);
        for (int i = 0; i < n; ++i) order.push_back(k.kind);
    }
    uint32_t state = 12345;
    for (size_t i = order.size(); i > 1; --i) {  // a fixed shuffle
        state = state * 1103515245u + 12345u;
        std::swap(order[i - 1], order[(state >> 8) % i]);
    }
    return order;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make-large-skin: %s\n", what.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const bool sized = argc == 4 && std::string(argv[2]) == "--mib";
    if (argc < 2 || argc > 4 || (argc == 4 && !sized)) {
        std::fprintf(stderr, "usage: make-large-skin OUT.gcf [DIVISOR | --mib N]\n");
        return 2;
    }
    const int divisor = argc == 3 ? std::atoi(argv[2]) : 1;
    const double scale = sized ? std::atof(argv[3]) / kFullMiB : 0;
    if (divisor < 1) fail("DIVISOR must be 1 or more");
    if (sized && (scale <= 0 || scale * 1500 > 4096)) fail("--mib N: N from 1 to about 790");
    const std::vector<PictureKind> order = pictureOrder(divisor, scale);
    const auto pictureCount = static_cast<uint16_t>(order.size());

    try {
        // The object directory is noise, and so are the identifiers.
        uint32_t noise = 0x9E3779B9;
        auto next = [&noise] { return noise = noise * 1664525u + 1013904223u; };
        std::vector<skin::ObjectEntry> objects(kObjectCount);
        for (skin::ObjectEntry& object : objects)
            for (unsigned char& byte : object) byte = static_cast<unsigned char>(next() >> 24);
        const char tag[] = "ZSKN-bench-skin";

        skin::FileStream out(argv[1], skin::FileStream::Mode::Create);
        skin::NewSkin built(out, pictureCount, 0x00010002, objects,
                            std::vector<unsigned char>(tag, tag + sizeof tag - 1));
        uint64_t bytes = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const uint32_t trailing = i % kTrailingEvery == kTrailingEvery - 1 ? 2 : 0;
            const bench::Bytes bmp = bench::drawPicture(order[i], static_cast<uint32_t>(i), trailing);
            const bench::PictureSize size = bench::pictureSize(order[i]);
            skin::PictureId id;
            for (unsigned char& byte : id) byte = static_cast<unsigned char>(next() >> 24);
            built.add(id, size.width, size.height, bmp);
            bytes += bmp.size();
        }
        built.finish();
        std::printf("%s: %u pictures, %llu bytes (%.1f MB of BMP images)\n", argv[1], unsigned{pictureCount},
                    static_cast<unsigned long long>(out.position()), static_cast<double>(bytes) / 1e6);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return 0;
}
