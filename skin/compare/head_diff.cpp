/*
 * Counts the bytes in which two skins differ ahead of their picture data. layoutOf reads each
 * header and derives three regions from it, cut to the real file size, and compare walks a pair of
 * regions in blocks. Since compare seeks to its own starts, the comparisons do not depend on each
 * other's order. The two streams must be separate objects, as their positions advance side by
 * side.
 */
#include "skin/head_diff.h"

#include <algorithm>
#include <vector>

#include "skin/skin_format.h"

namespace skin {

namespace {

// [start, end) of one skin, cut where its file ends.
struct Region {
    uint64_t start = 0;
    uint64_t length = 0;
};

Region within(uint64_t start, uint64_t end, uint64_t fileSize) {
    // Cutting start first keeps the clamp's bounds in order. In a file of 100 bytes, 44 to 144
    // becomes start 44, length 56, and a start of 200 becomes an empty region at 100.
    const uint64_t from = std::min(start, fileSize);
    const uint64_t to = std::clamp(end, from, fileSize);
    return {from, to - from};
}

uint64_t differingBytes(const unsigned char* a, const unsigned char* b, size_t n) {
    uint64_t count = 0;
    for (size_t i = 0; i < n; ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
}

RegionDiff compare(ByteStream& a, Region ra, ByteStream& b, Region rb) {
    constexpr size_t kBlock = size_t{64} << 10;
    RegionDiff diff{.lengthA = ra.length, .lengthB = rb.length, .differing = 0};
    const uint64_t common = std::min(ra.length, rb.length);
    // The surplus counts as differing from the outset: lengths 60 and 44 begin at 16.
    diff.differing = std::max(ra.length, rb.length) - common;
    // Never larger than the common length; when that is 0 the blocks are empty and the loop does
    // not run.
    std::vector<unsigned char> blockA(static_cast<size_t>(std::min<uint64_t>(common, kBlock)));
    std::vector<unsigned char> blockB(blockA.size());
    a.seek(static_cast<int64_t>(ra.start), SeekOrigin::Begin);
    b.seek(static_cast<int64_t>(rb.start), SeekOrigin::Begin);
    for (uint64_t done = 0; done < common;) {
        // The last block may be shorter: 150000 bytes are read as 65536, 65536 and 18928.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(common - done, kBlock));
        a.read(blockA.data(), n);
        b.read(blockB.data(), n);
        diff.differing += differingBytes(blockA.data(), blockB.data(), n);
        done += n;
    }
    return diff;
}

struct Layout {
    THead head;
    uint64_t size = 0;
    Region header, objects, beforeData;
};

Layout layoutOf(ByteStream& skin) {
    Layout l;
    l.size = skin.size();
    // The caller may hand over the stream at any position, and the header is read from the current
    // one.
    skin.seek(0, SeekOrigin::Begin);
    l.head = ReadSkinHeader(skin);  // the read error for a file shorter than the header
    const uint64_t objectsEnd = pictureDirectoryOffset(l.head.objectCount);  // at most 44 + 20 x 65535
    l.header = within(0, kHeaderSize, l.size);
    l.objects = within(kHeaderSize, objectsEnd, l.size);
    // A data start before the directory's end leaves nothing between them.
    l.beforeData = within(l.head.directoryEnd(), std::max<uint64_t>(l.head.dataStart, l.head.directoryEnd()), l.size);
    return l;
}

}  // namespace

HeadDiff DiffHeads(ByteStream& a, ByteStream& b) {
    const Layout la = layoutOf(a);
    const Layout lb = layoutOf(b);
    HeadDiff diff;
    diff.pictureCountA = la.head.pictureCount;
    diff.pictureCountB = lb.head.pictureCount;
    diff.objectCountA = la.head.objectCount;
    diff.objectCountB = lb.head.objectCount;
    diff.header = compare(a, la.header, b, lb.header);
    // Each region starts where its own file puts it, so an extra object in one skin adds its 20
    // bytes here without shifting the beforeData comparison.
    diff.objects = compare(a, la.objects, b, lb.objects);
    diff.beforeData = compare(a, la.beforeData, b, lb.beforeData);
    return diff;
}

}  // namespace skin
