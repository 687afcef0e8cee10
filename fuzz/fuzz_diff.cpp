// DiffSkins, DiffPicture and PlanCarry on two hostile skins: the input, and the input with
// one byte changed at a place the input chooses. A skin compared with itself
// is the same; rows tell changed pixels only where pixels were compared; a
// carry into the skin EDITED was made from finds nothing NEW changed, and a
// carry of an unedited skin carries nothing.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "skin/byte_stream.h"
#include "skin/carry_plan.h"
#include "skin/diff_picture.h"
#include "skin/failure.h"
#include "skin/rgba_picture.h"
#include "skin/skin_diff.h"
#include "skin/skin_loader.h"

namespace {

using fuzzsupport::fail;

// Loaded whole, with every picture small enough to compare.
bool loadComparable(skin::SkinDocument& doc, skin::MemoryStream& file) {
    try {
        if (skin::LoadSkin(doc, file) != skin::LoadResult::Loaded) return false;
    } catch (const skin::SkinError&) {
        return false;
    }
    for (const skin::PictureEntry& e : doc.entries())
        if (!fuzzsupport::worthConverting(e.picture)) return false;
    return true;
}

void checkRows(const skin::SkinDiff& diff, const skin::SkinDocument& a, const skin::SkinDocument& b) {
    using skin::PictureDifference;
    if (diff.rows.size() < std::max(a.entries().size(), b.entries().size())) fail("a picture has no row");
    for (const skin::DiffRow& row : diff.rows) {
        if ((row.kind == PictureDifference::OnlyInA) != !row.pair.b) fail("only in A without its picture alone");
        if ((row.kind == PictureDifference::OnlyInB) != !row.pair.a) fail("only in B without its picture alone");
        const bool changed = row.kind == PictureDifference::Pixels || row.kind == PictureDifference::Format;
        if (changed != (row.pixels.changed != 0)) fail("changed pixels counted for a row without them");
        if (changed || row.kind == PictureDifference::Size) {
            const std::optional<skin::RgbaPicture> drawn = skin::DiffPicture(
                skin::ToRgba(a.entries()[*row.pair.a].picture), skin::ToRgba(b.entries()[*row.pair.b].picture));
            if (!drawn) fail("two small pictures' difference could not be drawn");
            skin::RequireConsistent(*drawn);
        }
        if (!changed) continue;
        const skin::Bitmap& picture = a.entries()[*row.pair.a].picture;
        const skin::PixelBox& box = row.pixels.box;
        if (uint64_t{box.x} + box.width > static_cast<uint64_t>(picture.width()) ||
            uint64_t{box.y} + box.height > static_cast<uint64_t>(picture.height()) ||
            row.pixels.changed > uint64_t{box.width} * box.height)
            fail("the changed pixels' box does not hold them within the picture");
        if ((row.kind == PictureDifference::Format) != row.format.any()) fail("a format row without a format change");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    skin::MemoryStream fileA(bytes);
    // The changed byte's place and value come from the input's last bytes.
    const size_t at = (size_t{data[size - 1]} << 8 | data[size > 1 ? size - 2 : 0]) % size;
    bytes[at] = static_cast<unsigned char>(bytes[at] ^ (data[0] | 1));
    skin::MemoryStream fileB(bytes);
    skin::MemoryStream fileA2(std::vector<unsigned char>(data, data + size));

    skin::SkinDocument a, b, a2;
    if (!loadComparable(a, fileA) || !loadComparable(a2, fileA2)) return 0;

    const skin::SkinDiff self = skin::DiffSkins(a, fileA, a2, fileA2);
    if (!self.same() || self.count(skin::PictureDifference::Identical) != a.entries().size())
        fail("a skin differs from itself");
    const skin::CarryPlan nothing = skin::PlanCarry(a, a2, a);
    if (nothing.applied() != 0 || nothing.objections() != 0) fail("an unedited skin carried something");

    if (!loadComparable(b, fileB)) return 0;
    for (const skin::Pairing pairing : {skin::Pairing::Position, skin::Pairing::Identifier}) {
        checkRows(skin::DiffSkins(a, fileA, b, fileB, {.pairBy = pairing}), a, b);
        const skin::CarryPlan plan = skin::PlanCarry(a, b, a2, {.pairBy = pairing, .preferEdited = true});
        for (const skin::CarryRow& row : plan.rows) {
            if (row.base && row.target && row.change != skin::PictureDifference::Identical)
                fail("NEW, a copy of BASE, differs from it");
            if (row.apply) {
                try {
                    skin::Bitmap::decode(row.bmp);
                } catch (const skin::SkinError&) {
                    fail("a carried picture does not decode");
                }
            }
        }
    }
    return 0;
}
