// The three-way carry: what EDITED changed against BASE goes into NEW in
// NEW's stored formats, a picture NEW changed too is a conflict, and pictures
// without counterparts are listed.

#include "skin/carry_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bmp24(const RgbaPicture& p) { return EncodeRgbaAsBmp(p); }
// Takes the picture by value, so setting hasAlpha leaves the shared constants below unchanged.
Bytes bmp32(RgbaPicture p) {
    p.hasAlpha = true;  // every fourth byte 255: the same pixels as 24 bits
    return EncodeRgbaAsBmp(p);
}

// One skin built from BMP bytes and loaded from memory. Picture i gets the identifier ids[i], or
// its own index where ids is shorter, so skins made without ids agree on identifiers position by
// position. The load is checked with EXPECT because the fatal ASSERT macros cannot be used in a
// constructor.
struct Loaded {
    explicit Loaded(const std::vector<Bytes>& pictures, const std::vector<size_t>& ids = {}) {
        SkinBuilder builder;
        for (size_t i = 0; i < pictures.size(); ++i) builder.addBmp(pictures[i], testId(i < ids.size() ? ids[i] : i));
        MemoryStream file(builder.build().bytes);
        EXPECT_EQ(LoadSkin(doc, file), LoadResult::Loaded);
    }
    SkinDocument doc;
};

// These constants are initialised from top to bottom, and the later ones are made from the earlier
// ones, so their order matters.
const RgbaPicture kBase = patternPicture(4, 3, 1);
const RgbaPicture kEdited = paintedPicture(kBase, {{1, 1}, {2, 1}}, 0xFFE04021u);
// Paints a pixel that kEdited leaves alone. The two changes do not overlap, yet the plan must
// still report a conflict, because it decides for whole pictures and does not merge pixels.
const RgbaPicture kChangedInNew = paintedPicture(kBase, {{0, 2}}, 0xFF00FF00u);
// One column wider than kBase, for the cases where the sizes disagree.
const RgbaPicture kWider = patternPicture(5, 3, 1);
// An 8-bit picture whose colours are all in its table, and the same pixels
// in 24 bits.
const Bytes kIndexed = makeBmp({.width = 4, .height = 3, .bitsPerPixel = 8, .seed = 5});
// Decoded from the indexed picture itself, so a BASE made from it in 24 bits has the same pixels
// as a NEW that stores kIndexed.
const RgbaPicture kIndexedPixels = ToRgba(Bitmap::decode(kIndexed));

// One row of the table: a single picture in each of the three skins and what the plan must say
// about it. The defaults describe a plain carry without reason or warnings, so a row names only
// what departs from that.
struct CarryCase {
    const char* name;
    Bytes base;
    Bytes edited;
    Bytes target;  // NEW's picture
    bool preferEdited = false;
    CarryAction action = CarryAction::Carry;
    std::string reason{};
    std::vector<CarryWarning> warnings{};
    // Zero means that the row must not be applied, so this field also serves as the expected value
    // of apply.
    int resultBits = 0;  // when the row applies: the stored picture's bits
    // Left empty where the pixels are not compared, as in the 8-bit case, whose result is expected
    // to be inexact.
    std::optional<RgbaPicture> resultPixels{};
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of dumping the picture bytes.
void PrintTo(const CarryCase& c, std::ostream* out) { *out << c.name; }

class CarryCaseTest : public testing::TestWithParam<CarryCase> {};

TEST_P(CarryCaseTest, DecidesThePicture) {
    const CarryCase& c = GetParam();
    // With one picture in each skin the plan has exactly one row, and that row is the subject of
    // every check below.
    Loaded base({c.base}), edited({c.edited}), target({c.target});
    const CarryPlan plan = PlanCarry(base.doc, edited.doc, target.doc, {.preferEdited = c.preferEdited});
    ASSERT_EQ(plan.rows.size(), 1u);
    const CarryRow& row = plan.rows[0];
    // Names are compared instead of enum values so that a failure shows readable words.
    EXPECT_EQ(CarryActionName(row.action), std::string(CarryActionName(c.action)));
    EXPECT_EQ(row.reason, c.reason);
    // Only the kinds are compared, not the texts, but their order counts: Size comes before
    // Format, and Format before Inexact.
    std::vector<CarryWarning> kinds;
    for (const CarryNote& note : row.warnings) kinds.push_back(note.kind);
    EXPECT_EQ(kinds, c.warnings);
    // Apply does not follow from the action alone: a conflict is applied when EDITED is preferred
    // and left alone otherwise.
    EXPECT_EQ(row.apply, c.resultBits != 0);
    // A row counts once however many grounds it gives. ResizedInEditedEditedPreferred is a
    // conflict with two warnings and still makes one objection.
    EXPECT_EQ(plan.objections(), row.action == CarryAction::Conflict || !c.warnings.empty() ? 1u : 0u);
    if (!row.apply) return;
    const Bitmap stored = Bitmap::decode(row.bmp);
    EXPECT_EQ(stored.bitsPerPixel(), c.resultBits);
    if (c.resultPixels) {
        EXPECT_EQ(ToRgba(stored).pixels, c.resultPixels->pixels);
    }
}

// Changes are judged by pixels, not by encoding: EditedOnlyReencoded goes from 24 to 32 bits and
// is Unedited, and SameChangeInBoth is InNew although NEW stores 32 bits. When a picture is
// applied, NEW's depth wins: the preferred 5 x 3 picture comes from 24 bits and is stored in 32.
// The function at the end turns the case names into test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pictures, CarryCaseTest,
    testing::Values(CarryCase{.name = "ChangedInEditedOnly",
                              .base = bmp24(kBase),
                              .edited = bmp24(kEdited),
                              .target = bmp24(kBase),
                              .resultBits = 24,
                              .resultPixels = kEdited},
                    CarryCase{.name = "NewStoresThePictureIn32Bits",
                              .base = bmp24(kBase),
                              .edited = bmp24(kEdited),
                              .target = bmp32(kBase),
                              .warnings = {CarryWarning::Format},
                              .resultBits = 32,
                              .resultPixels = kEdited},
                    CarryCase{.name = "NewStoresThePictureIn8Bits",
                              .base = bmp24(kIndexedPixels),
                              .edited = bmp24(paintedPicture(kIndexedPixels, {{3, 0}}, 0xFF123457u)),
                              .target = kIndexed,
                              .warnings = {CarryWarning::Format, CarryWarning::Inexact},
                              .resultBits = 8},
                    CarryCase{.name = "ChangedInNewOnly",
                              .base = bmp24(kBase),
                              .edited = bmp24(kBase),
                              .target = bmp24(kChangedInNew),
                              .action = CarryAction::Unedited,
                              .reason = "changed in NEW (pixels)"},
                    CarryCase{.name = "EditedOnlyReencoded",
                              .base = bmp24(kBase),
                              .edited = bmp32(kBase),
                              .target = bmp24(kBase),
                              .action = CarryAction::Unedited},
                    CarryCase{.name = "SameChangeInBoth",
                              .base = bmp24(kBase),
                              .edited = bmp24(kEdited),
                              .target = bmp32(kEdited),
                              .action = CarryAction::InNew},
                    CarryCase{.name = "ChangedInBoth",
                              .base = bmp24(kBase),
                              .edited = bmp24(kEdited),
                              .target = bmp24(kChangedInNew),
                              .action = CarryAction::Conflict,
                              .reason = "changed in NEW too; NEW's kept"},
                    CarryCase{.name = "ChangedInBothEditedPreferred",
                              .base = bmp24(kBase),
                              .edited = bmp24(kEdited),
                              .target = bmp24(kChangedInNew),
                              .preferEdited = true,
                              .action = CarryAction::Conflict,
                              .reason = "changed in NEW too; EDITED's used",
                              .resultBits = 24,
                              .resultPixels = kEdited},
                    CarryCase{.name = "ResizedInEdited",
                              .base = bmp24(kBase),
                              .edited = bmp24(kWider),
                              .target = bmp24(kBase),
                              .action = CarryAction::Conflict,
                              .reason = "size 5 x 3 in EDITED, 4 x 3 in NEW; NEW's kept"},
                    CarryCase{.name = "ResizedInEditedEditedPreferred",
                              .base = bmp24(kBase),
                              .edited = bmp24(kWider),
                              .target = bmp32(kBase),
                              .preferEdited = true,
                              .action = CarryAction::Conflict,
                              .reason = "size 5 x 3 in EDITED, 4 x 3 in NEW; EDITED's used",
                              .warnings = {CarryWarning::Size, CarryWarning::Format},
                              .resultBits = 32,
                              .resultPixels = kWider},
                    CarryCase{.name = "ResizedInNew",
                              .base = bmp24(kBase),
                              .edited = bmp24(kEdited),
                              .target = bmp24(kWider),
                              .action = CarryAction::Conflict,
                              .reason = "changed in NEW too; size 4 x 3 in EDITED, 5 x 3 in NEW; NEW's kept"}),
    [](const testing::TestParamInfo<CarryCase>& p) { return std::string(p.param.name); });

TEST(CarryPlanTest, PicturesWithoutCounterpartsAreListed) {
    const std::vector<Bytes> base = {bmp24(kBase), bmp24(kWider), bmp24(kIndexedPixels)};
    // Only the third picture differs from base, so the last row shows what becomes of a changed
    // picture when a counterpart is absent.
    const std::vector<Bytes> edited = {bmp24(kBase), bmp24(kWider), bmp24(kEdited)};
    struct Case {
        const char* name;
        std::vector<Bytes> edited;
        std::vector<Bytes> target;
        CarryAction last;
        std::string reason;
        // The index in NEW of the last row's picture, empty when NEW has no such picture.
        std::optional<size_t> lastTarget;
    };
    // A picture found only in NEW gets a row after those for BASE, here with target 3. Missing is
    // kept for a loss that matters: a changed picture that NEW lacks is Missing, while an
    // unchanged one is merely Unedited, as there is no edit to lose. A picture that EDITED lacks
    // is Missing too, and its row still points at picture 2 in NEW.
    const std::vector<Case> cases = {
        {"a picture only in NEW",
         edited,
         {base[0], base[1], base[2], bmp24(kEdited)},
         CarryAction::New,
         "not in BASE",
         3},
        {"NEW lacks a changed picture",
         edited,
         {base[0], base[1]},
         CarryAction::Missing,
         "changed in EDITED, not in NEW",
         std::nullopt},
        {"NEW lacks an unchanged picture", base, {base[0], base[1]}, CarryAction::Unedited, "not in NEW", std::nullopt},
        {"EDITED lacks a picture", {base[0], base[1]}, base, CarryAction::Missing, "not in EDITED", 2},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure message, since all the cases run inside one test.
        SCOPED_TRACE(c.name);
        Loaded b(base), e(c.edited), t(c.target);
        const CarryPlan plan = PlanCarry(b.doc, e.doc, t.doc);
        ASSERT_FALSE(plan.rows.empty());
        const CarryRow& last = plan.rows.back();
        EXPECT_EQ(CarryActionName(last.action), std::string(CarryActionName(c.last)));
        EXPECT_EQ(last.reason, c.reason);
        EXPECT_EQ(last.target, c.lastTarget);
        EXPECT_FALSE(last.apply);
        // New and Unedited rows raise no objection. In the first case the third picture is also
        // carried, and a carry without warnings adds none either.
        EXPECT_EQ(plan.objections(), c.last == CarryAction::Missing ? 1u : 0u);
    }
}

TEST(CarryPlanTest, PairingByIdentifierCarriesToWherePicturesMoved) {
    Loaded base({bmp24(kBase), bmp24(kWider)}, {10, 11});
    Loaded edited({bmp24(kEdited), bmp24(kWider)}, {10, 11});
    // NEW holds the same two pictures in the opposite order, and each keeps its identifier.
    Loaded target({bmp24(kWider), bmp24(kBase)}, {11, 10});

    const CarryPlan byPosition = PlanCarry(base.doc, edited.doc, target.doc);
    EXPECT_EQ(byPosition.rows[0].action, CarryAction::Conflict);  // the wider picture is where kBase was

    // Identifier 10 now leads from row 0 to index 1 in NEW, where kBase is unchanged, so the edit
    // can be carried. Identifier 11 was not edited, so its row stays Unedited.
    const CarryPlan byId = PlanCarry(base.doc, edited.doc, target.doc, {.pairBy = Pairing::Identifier});
    EXPECT_EQ(byId.rows[0].action, CarryAction::Carry);
    EXPECT_EQ(byId.rows[0].target, 1u);
    EXPECT_EQ(byId.rows[0].pairedBy, Pairing::Identifier);
    EXPECT_EQ(byId.rows[1].action, CarryAction::Unedited);
}

TEST(CarryPlanTest, ApplyReplacesOnlyTheCarriedPictures) {
    Loaded base({bmp24(kBase), bmp24(kBase), bmp24(kBase)});
    Loaded edited({bmp24(kEdited), bmp24(kEdited), bmp24(kBase)});
    // The three positions give three outcomes: picture 0 changed only in EDITED and is carried,
    // picture 1 changed in both and conflicts, and picture 2 changed only in NEW and is Unedited.
    Loaded target({bmp32(kBase), bmp24(kChangedInNew), bmp24(kChangedInNew)});
    const CarryPlan plan = PlanCarry(base.doc, edited.doc, target.doc);
    ASSERT_EQ(plan.applied(), 1u);

    EXPECT_EQ(ApplyCarry(target.doc, plan), 1u);
    EXPECT_TRUE(target.doc.entry(0).replaced);
    // EDITED stores this picture in 24 bits; the replacement keeps NEW's 32.
    EXPECT_EQ(target.doc.entry(0).picture.bitsPerPixel(), 32);
    EXPECT_EQ(ToRgba(target.doc.entry(0).picture).pixels, kEdited.pixels);
    EXPECT_FALSE(target.doc.entry(1).replaced);  // the conflict keeps NEW's
    EXPECT_FALSE(target.doc.entry(2).replaced);
    EXPECT_EQ(target.doc.unsavedReplacements(), 1u);

    // The plan was made for a skin of three pictures. A skin with one is refused by an exception,
    // even though the only carried row points at picture 0, which exists there.
    Loaded other({bmp24(kBase)});
    EXPECT_THROW(ApplyCarry(other.doc, plan), std::invalid_argument);
}

}  // namespace
