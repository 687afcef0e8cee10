// A mod pack carries what the carry carries: for every BASE, EDITED and NEW,
// apply(pack(BASE, EDITED), NEW) plans the carry's rows (all but the
// unedited ones, which the pack does not know) with the same BMP bytes to
// write. And the pack's fingerprints judge a picture as ComparePictures does.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/carry_plan.h"
#include "skin/picture_fingerprint.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "skin_pack/pack_carry.h"
#include "skin_pack/pack_file.h"
#include "skin_pack/sha256.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bmp24(const RgbaPicture& p) { return EncodeRgbaAsBmp(p); }
// Takes the picture by value, so setting hasAlpha leaves the shared constants alone. The pixels
// stay the same and only the stored format differs from bmp24.
Bytes bmp32(RgbaPicture p) {
    p.hasAlpha = true;
    return EncodeRgbaAsBmp(p);
}

struct Loaded {
    // Loads a skin with the given pictures. A picture without an entry in ids gets its position as
    // identifier, so an empty list numbers them 0, 1, 2, while {7, 7, 8} gives the first two the
    // same one.
    explicit Loaded(const std::vector<Bytes>& pictures, const std::vector<size_t>& ids = {}) {
        SkinBuilder builder;
        for (size_t i = 0; i < pictures.size(); ++i) builder.addBmp(pictures[i], testId(i < ids.size() ? ids[i] : i));
        MemoryStream file(builder.build().bytes);
        EXPECT_EQ(LoadSkin(doc, file), LoadResult::Loaded);
    }
    SkinDocument doc;
};

// These constants are built from one another and are initialised in the order they stand in, so
// kBase must come before the pictures painted from it, and kIndexed before kIndexedPixels.
const RgbaPicture kBase = patternPicture(4, 3, 1);
const RgbaPicture kEdited = paintedPicture(kBase, {{1, 1}, {2, 1}}, 0xFFE04021u);
const RgbaPicture kChangedInNew = paintedPicture(kBase, {{0, 2}}, 0xFF00FF00u);
const RgbaPicture kWider = patternPicture(5, 3, 1);
const Bytes kIndexed = makeBmp({.width = 4, .height = 3, .bitsPerPixel = 8, .seed = 5});
const Bytes kOtherTable = makeBmp({.width = 4, .height = 3, .bitsPerPixel = 8, .seed = 6});
// The colours that the indexed picture shows, as plain pixels. Encoding them again gives a picture
// that looks the same but has no colour table.
const RgbaPicture kIndexedPixels = ToRgba(Bitmap::decode(kIndexed));

// Pictures of every kind the carry tells apart: the same pixels in other
// formats, other pixels, other sizes, other colour tables.
const std::vector<Bytes>& pictures() {
    // Built once, on the first call. Ten pictures make 1000 triples in the test below, so one more
    // picture here adds 331.
    static const std::vector<Bytes> all = {
        bmp24(kBase),
        bmp32(kBase),
        bmp24(kEdited),
        bmp32(kEdited),
        bmp24(kChangedInNew),
        bmp24(kWider),
        kIndexed,
        bmp24(kIndexedPixels),
        kOtherTable,
        bmp24(paintedPicture(kIndexedPixels, {{3, 0}}, 0xFF123457u)),
    };
    return all;
}

// The pack as a file holds it: written and read back.
pack::ModPack throughFile(const pack::ModPack& made) {
    // The pack returned is used after these bytes are gone, so what ReadPack returns must not
    // depend on them.
    const Bytes bytes = pack::PackBytes(made, "mine.gcfmod");
    return pack::ReadPack(ByteView(nullptr, bytes.data(), bytes.size()), "mine.gcfmod");
}

void expectSameRows(const CarryPlan& fromPack, const CarryPlan& carried) {
    // Points into carried.rows, so carried must outlive the comparison; both plans are temporaries
    // that live until the call ends.
    std::vector<const CarryRow*> expected;
    for (const CarryRow& row : carried.rows)
        if (row.action != CarryAction::Unedited) expected.push_back(&row);
    // Stops here when the counts differ, because the loop below uses one index for both lists.
    // ASSERT leaves only this function, and the caller goes on with its next case.
    ASSERT_EQ(fromPack.rows.size(), expected.size());
    EXPECT_EQ(fromPack.pictureCount, carried.pictureCount);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const CarryRow& a = fromPack.rows[i];
        const CarryRow& b = *expected[i];
        EXPECT_EQ(a.base, b.base);
        EXPECT_EQ(a.edited, b.edited);
        EXPECT_EQ(a.target, b.target);
        EXPECT_EQ(a.pairedBy, b.pairedBy);
        // Making one side a std::string compares the text of the names, even where both would be
        // plain character pointers. The names also read better than numbers in a failure.
        EXPECT_EQ(CarryActionName(a.action), std::string(CarryActionName(b.action)));
        EXPECT_EQ(a.reason, b.reason);
        EXPECT_EQ(a.edit, b.edit);
        EXPECT_EQ(a.change, b.change);
        ASSERT_EQ(a.warnings.size(), b.warnings.size());
        for (size_t w = 0; w < a.warnings.size(); ++w) {
            EXPECT_EQ(a.warnings[w].kind, b.warnings[w].kind);
            EXPECT_EQ(a.warnings[w].text, b.warnings[w].text);
        }
        EXPECT_EQ(a.inexactPixels, b.inexactPixels);
        EXPECT_EQ(a.apply, b.apply);
        EXPECT_EQ(a.bmp, b.bmp);
    }
}

// Makes the pack once and plans it with both settings of preferEdited, which is a choice made when
// applying and not when packing. The pairing goes into MakePack as well as into both plans, so
// that the rows are matched in the same way.
void expectPackCarriesAsCarry(const Loaded& base, const Loaded& edited, const Loaded& target, Pairing pairing) {
    const pack::ModPack pack = throughFile(pack::MakePack(base.doc, edited.doc, {.pairBy = pairing}));
    for (bool prefer : {false, true}) {
        SCOPED_TRACE(prefer ? "EDITED preferred" : "NEW kept");
        const CarryOptions options{.pairBy = pairing, .preferEdited = prefer};
        expectSameRows(pack::PlanPackCarry(pack, target.doc, options),
                       PlanCarry(base.doc, edited.doc, target.doc, options));
    }
}

TEST(PackCarryTest, EveryTripleOfPicturesPlansAsTheCarry) {
    const std::vector<Bytes>& all = pictures();
    for (size_t b = 0; b < all.size(); ++b) {
        for (size_t e = 0; e < all.size(); ++e) {
            for (size_t t = 0; t < all.size(); ++t) {
                SCOPED_TRACE("BASE " + std::to_string(b) + ", EDITED " + std::to_string(e) + ", NEW " +
                             std::to_string(t));
                // Each skin holds a single picture with the same identifier, so pairing by
                // position is enough and the triple alone decides the outcome.
                Loaded base({all[b]}), edited({all[e]}), target({all[t]});
                expectPackCarriesAsCarry(base, edited, target, Pairing::Position);
            }
        }
    }
}

// Skins of several pictures: pictures without counterparts, and pictures
// moved, paired by position and by identifier.
TEST(PackCarryTest, PicturesWithoutCounterpartsAndMovedOnesPlanAsTheCarry) {
    const Bytes base = bmp24(kBase), edited = bmp24(kEdited), wider = bmp24(kWider), other = bmp24(kChangedInNew);
    struct Case {
        const char* name;
        std::vector<Bytes> base, edited, target;
        std::vector<size_t> baseIds, editedIds, targetIds;
    };
    // The identifiers make the two pairings differ. In "pictures moved in NEW" the changed picture
    // is number 0 in BASE: by position it meets the wider one, by identifier 10 it meets its own
    // copy at position 1. In "an identifier lost in NEW" identifier 1 has become 3, so that
    // picture has a counterpart by position only.
    const std::vector<Case> cases = {
        {"a picture only in NEW", {base, wider}, {edited, wider}, {base, wider, other}, {}, {}, {}},
        {"NEW lacks a changed picture", {base, wider, base}, {base, wider, edited}, {base, wider}, {}, {}, {}},
        {"EDITED lacks a picture", {base, wider, base}, {edited, wider}, {base, wider, base}, {}, {}, {}},
        {"a picture only in EDITED", {base}, {edited, wider}, {base}, {}, {}, {}},
        {"pictures moved in NEW", {base, wider}, {edited, wider}, {wider, base}, {10, 11}, {10, 11}, {11, 10}},
        {"an identifier twice",
         {base, base, wider},
         {edited, base, edited},
         {wider, base, base},
         {7, 7, 8},
         {7, 7, 8},
         {8, 7, 7}},
        {"an identifier lost in NEW", {base, wider}, {edited, edited}, {base, wider}, {1, 2}, {1, 2}, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded b(c.base, c.baseIds), e(c.edited, c.editedIds), t(c.target, c.targetIds);
        // Every case runs under both pairings, including those with default identifiers.
        for (Pairing pairing : {Pairing::Position, Pairing::Identifier}) {
            SCOPED_TRACE(PairingName(pairing));
            expectPackCarriesAsCarry(b, e, t, pairing);
        }
    }
}

TEST(PackCarryTest, OnlyChangedPicturesArePacked) {
    Loaded base({bmp24(kBase), bmp24(kWider), bmp24(kBase)});
    // Picture 0 has other pixels, picture 1 only another format, and picture 2 is unchanged.
    Loaded edited({bmp24(kEdited), bmp32(kWider), bmp24(kBase)});
    const pack::ModPack pack = throughFile(pack::MakePack(base.doc, edited.doc, {.note = "red dots"}));
    EXPECT_EQ(pack.note, "red dots");
    ASSERT_EQ(pack.pictures.size(), 1u);  // a new encoding of the same pixels is no change
    EXPECT_EQ(pack.packedCount(), 1u);
    EXPECT_EQ(pack.pictures[0].entry, "pictures/Img-1.bmp");
    // The pack has to hold the edited skin's BMP bytes as they are stored there, not a new
    // encoding of its pixels.
    const ByteView stored = StoredBmp(edited.doc.entry(0).picture);
    EXPECT_EQ(pack.pictures[0].bmp, Bytes(stored.begin(), stored.end()));
    // The pack keeps an identifier for all three base pictures, though it carries only one of
    // them.
    EXPECT_EQ(pack.baseIdentifiers.size(), 3u);

    Loaded same({bmp24(kBase), bmp32(kWider), bmp24(kBase)});
    // Skins without a changed picture give an empty pack, not an error.
    EXPECT_EQ(pack::MakePack(base.doc, same.doc).packedCount(), 0u);
}

TEST(PackCarryTest, FingerprintsCompareAsThePictures) {
    const std::vector<Bytes>& all = pictures();
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = 0; b < all.size(); ++b) {
            SCOPED_TRACE(std::to_string(a) + " against " + std::to_string(b));
            // Both pictures go into one skin, since only their entries are compared. The loops
            // cover each pair in both orders and each picture against itself.
            Loaded skin({all[a], all[b]});
            const PictureEntry& x = skin.doc.entry(0);
            const PictureEntry& y = skin.doc.entry(1);
            // The fingerprints are made with the SHA-256 function the pack uses and must lead to
            // the same kind of difference as comparing the pictures themselves. The result is
            // compared by name, so a failure tells which kinds disagree.
            EXPECT_EQ(DifferenceName(
                          CompareFingerprints(FingerprintOf(x, pack::Sha256Hex), FingerprintOf(y, pack::Sha256Hex))),
                      std::string(DifferenceName(ComparePictures(x, y).kind)));
        }
    }
}

// Checks known digests of "abc" and of empty input. Digests are compared as text, so the
// lower-case hex form matters as much as the value, and a default ByteView must hash as zero
// bytes.
TEST(PackCarryTest, Sha256IsTheStandardOne) {
    const std::string abc = "abc";
    EXPECT_EQ(pack::Sha256Hex(ByteView(nullptr, reinterpret_cast<const unsigned char*>(abc.data()), abc.size())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(pack::Sha256Hex(ByteView()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
