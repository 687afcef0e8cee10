// A pack made from two skins read picture by picture, and applied to a skin
// read so, holds only the pictures it compares (besides those it packs) and
// gives what the pack of the loaded skins gives.

#include <gtest/gtest.h>

#include <vector>

#include "skin/byte_stream.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "skin_pack/mod_pack.h"
#include "skin_pack/pack_carry.h"
#include "support/counting_source.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes picture(uint32_t width, uint32_t seed) { return patternBmp(width, seed); }
Bytes painted(uint32_t width, uint32_t seed) { return paintedPatternBmp(width, seed); }

// A constructor cannot return early, so the load is checked with EXPECT and not ASSERT: if it
// fails, the test still runs on with whatever doc then holds.
struct Loaded {
    explicit Loaded(const std::vector<Bytes>& pictures) {
        SkinBuilder builder;
        for (const Bytes& bmp : pictures) builder.addBmp(bmp);
        MemoryStream file(builder.build().bytes);
        EXPECT_EQ(LoadSkin(doc, file), LoadResult::Loaded);
    }
    SkinDocument doc;
};

TEST(PackWalkTest, MakesAndAppliesThePackHoldingOnePairAtATime) {
    // BASE and EDITED agree in their second and fourth pictures. The first is painted over and the
    // third goes from width 4 to 7, which gives the packedCount of 2 below.
    Loaded base({picture(4, 1), picture(5, 2), picture(4, 3), picture(6, 4)});
    Loaded edited({painted(4, 1), picture(5, 2), picture(7, 3), picture(6, 4), picture(3, 9)});
    Loaded target({picture(4, 1), painted(5, 2), painted(4, 3)});

    // Declared before the sources, which keep a reference to it, so that it outlives them and the
    // pictures they hand out.
    HeldPictures held;
    const CountingSource b(base.doc, held), e(edited.doc, held);
    const pack::ModPack walked = pack::MakePack(b, e);
    EXPECT_LE(held.peak, 2);
    // Each picture that has a partner is read once on both sides: 4 + 5 - 1 = 8 reads.
    EXPECT_EQ(held.reads, base.doc.entries().size() + edited.doc.entries().size() - 1);  // Img-5 is only in EDITED
    const pack::ModPack loaded = pack::MakePack(base.doc, edited.doc);
    // The loops below index both lists by one counter, so a difference in size must stop the test
    // here.
    ASSERT_EQ(walked.pictures.size(), loaded.pictures.size());
    ASSERT_EQ(walked.packedCount(), 2u);
    for (size_t i = 0; i < walked.pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(walked.pictures[i].bmp, loaded.pictures[i].bmp);
        EXPECT_EQ(walked.pictures[i].baseFingerprint, loaded.pictures[i].baseFingerprint);
        EXPECT_EQ(walked.pictures[i].edit, loaded.pictures[i].edit);
    }

    // The pack's own pictures, as a read pack decodes them.
    pack::ModPack applied = loaded;
    for (pack::PackedPicture& p : applied.pictures) {
        // Pictures the pack does not carry have an empty bmp, and there is nothing to decode.
        if (!p.bmp.empty()) p.editedEntry.picture = Bitmap::decode(p.bmp);
    }
    HeldPictures heldByTarget;
    const CountingSource t(target.doc, heldByTarget);
    const CarryPlan plan = pack::PlanPackCarry(applied, t, {.preferEdited = true});
    // The edited side comes from the pack itself, so only one target picture at a time needs to be
    // held.
    EXPECT_LE(heldByTarget.peak, 1);
    // An upper bound: a target picture may go unread, but none of the three may cost a second read
    // on average.
    EXPECT_LE(heldByTarget.reads, target.doc.entries().size());
    const CarryPlan whole = pack::PlanPackCarry(applied, target.doc, {.preferEdited = true});
    ASSERT_EQ(plan.rows.size(), whole.rows.size());
    for (size_t i = 0; i < plan.rows.size(); ++i) {
        EXPECT_EQ(plan.rows[i].action, whole.rows[i].action);
        EXPECT_EQ(plan.rows[i].bmp, whole.rows[i].bmp);
    }
}

}  // namespace
