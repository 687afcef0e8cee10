// The facts gcftool and the window both show are worded once, in the core:
// a difference's changed pixels, a plan's counts, what a keep-format
// conversion could not keep. Each wording is checked here once, in full.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/carry_plan.h"
#include "skin/import_plan.h"
#include "skin/keep_format.h"
#include "skin/pixel_diff.h"
#include "skin/rgba_picture.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"

namespace {

using namespace skin;

TEST(DescribeTest, ChangedPixels) {
    EXPECT_EQ(DescribeChangedPixels({.changed = 96, .box = {.x = 4, .y = 3, .width = 12, .height = 8}}),
              "96 pixels changed in 12 x 8 at (4, 3)");
    EXPECT_EQ(DescribeChangedPixels({.changed = 1, .box = {.x = 0, .y = 7, .width = 1, .height = 1}}),
              "1 pixel changed in 1 x 1 at (0, 7)");
}

TEST(DescribeTest, PlanCounts) {
    ImportPlan imports;
    for (const ImportAction action : {ImportAction::Replace, ImportAction::Replace, ImportAction::Unchanged,
                                      ImportAction::NoFile, ImportAction::Refused, ImportAction::NoFile}) {
        ImportRow row;
        row.action = action;
        imports.rows.push_back(row);
    }
    EXPECT_EQ(DescribeCounts(imports), "2 to replace, 1 unchanged, 1 refused, 2 without a file");

    CarryPlan carries;
    for (const CarryAction action : {CarryAction::Carry, CarryAction::Conflict, CarryAction::Unedited,
                                     CarryAction::Unedited, CarryAction::InNew, CarryAction::New}) {
        CarryRow row;
        row.action = action;
        carries.rows.push_back(row);
    }
    EXPECT_EQ(DescribeCounts(carries), "1 to carry, 1 conflict, 2 unedited, 1 already in NEW, 0 missing, 1 new");
    carries.rows.push_back(carries.rows[1]);
    EXPECT_EQ(DescribeCounts(carries), "1 to carry, 2 conflicts, 2 unedited, 1 already in NEW, 0 missing, 1 new");
}

// One picture converted into an RLE8 picture's format: every note there is,
// in the words of one skin (the import) and of two (the carry).
TEST(DescribeTest, KeptFormatNotesInBothWordings) {
    const Bitmap stored = Bitmap::decode(testsupport::makeRleBmp(4, 1, 8, {4, 1, 0, 1}, 2));
    const Bitmap source = Bitmap::decode(EncodeRgbaAsBmp(testsupport::patternPicture(4, 1, 3)));
    const KeptFormat kept = EncodeInStoredFormat(stored, ToRgba(source));
    ASSERT_GT(kept.inexactPixels, 1u);
    ASSERT_TRUE(kept.uncompressed);
    const std::string inexact = std::to_string(kept.inexactPixels) + " pixels not exact in ";

    const auto texts = [](const std::vector<KeptFormatNote>& notes) {
        std::vector<std::string> out;
        for (const KeptFormatNote& n : notes) out.push_back(n.text);
        return out;
    };
    const std::vector<KeptFormatNote> single = DescribeKeptFormat(&source, stored, kept);
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[0].kind, KeptFormatNoteKind::Format);
    EXPECT_EQ(single[1].kind, KeptFormatNoteKind::Inexact);
    EXPECT_EQ(single[2].kind, KeptFormatNoteKind::Uncompressed);
    EXPECT_EQ(texts(single), (std::vector<std::string>{
                                 "format 24 bits, stored 8 bits, RLE, 2 colours; converted to the stored format",
                                 inexact + "the stored format", "stored compressed (RLE); written uncompressed"}));
    EXPECT_EQ(texts(DescribeKeptFormat(&source, stored, kept, {.source = "EDITED", .stored = "NEW"})),
              (std::vector<std::string>{
                  "format 24 bits in EDITED, stored 8 bits, RLE, 2 colours in NEW; converted to NEW's format",
                  inexact + "NEW's stored format", "stored compressed (RLE) in NEW; written uncompressed"}));
    // A source that is no BMP has no format of its own to name.
    EXPECT_EQ(DescribeKeptFormat(nullptr, stored, kept).front().kind, KeptFormatNoteKind::Inexact);
}

}  // namespace
