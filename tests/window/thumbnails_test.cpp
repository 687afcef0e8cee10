// Which mark a thumbnail carries, and its frame: both windows draw from these.
#include <gtest/gtest.h>

#include "case_name.h"
#include "skin/diff_picture.h"
#include "window/thumbnails.h"

namespace windowtest {
namespace {

using window::thumbnail::Mark;

struct MarkCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(MarkCase)
    bool replaced;
    bool differs;
    Mark mark;
    int frameWidth;
    uint32_t frameColour;
};

class ThumbnailMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ThumbnailMark, ADifferenceWinsOverAReplacement) {
    const MarkCase& c = GetParam();
    const Mark mark = window::thumbnail::MarkOf(c.replaced, c.differs);
    EXPECT_EQ(mark, c.mark);
    EXPECT_EQ(window::thumbnail::FrameWidth(mark), c.frameWidth);
    EXPECT_EQ(window::thumbnail::FrameColour(mark), c.frameColour);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pictures, ThumbnailMark, ::testing::Values(
    MarkCase{"plain", false, false, Mark::None, 1, 0xFF9AA3ADu},
    MarkCase{"replaced", true, false, Mark::Replaced, 3, 0xFFE06C00u},
    // A difference is drawn in the colour of the changed pixels side by side.
    MarkCase{"differs", false, true, Mark::Differs, 3, skin::kChangedPixelColour},
    MarkCase{"replaced_and_differs", true, true, Mark::Differs, 3, skin::kChangedPixelColour}),
    CaseName<MarkCase>);
// clang-format on

}  // namespace
}  // namespace windowtest
