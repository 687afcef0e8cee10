// Where the picture view draws a picture: centred, at its own size when it
// fits, scaled down (never up) with the longer side fitted first.
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.h"
#include "window/picture_fit.h"

namespace window {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PictureRect. A failed case then prints as "(216, 135, 100 x 50)" instead of raw bytes.
void PrintTo(const PictureRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}
}  // namespace window

namespace {

struct FitCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(FitCase)
    int pictureWidth;
    int pictureHeight;
    int viewWidth;
    int viewHeight;
    // Left, top, width and height, in view coordinates. A side may be 0: 1 x 60000 scaled to 320
    // rows is less than one pixel wide, and is expected as 0.
    window::PictureRect shown;
};

class FitPictureTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, PlacesThePicture) {
    const FitCase& c = GetParam();
    // The comparison is exact, so rounding counts. 1000 x 400 fitted to width 532 gives 400 * 532
    // / 1000 = 212.8, cut to 212, with top (320 - 212) / 2 = 54. 540 x 330 fitted to the width
    // would still need 325 rows, so it is fitted to height 320 instead, giving width 523 and left
    // (532 - 523) / 2 = 4.
    EXPECT_EQ(window::FitPicture(c.pictureWidth, c.pictureHeight, c.viewWidth, c.viewHeight), c.shown);
}

// The main window's picture view is 532 x 320.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, FitPictureTest, ::testing::Values(
    FitCase{"fits_own_size_centred",           100,   50, 532, 320, {216, 135, 100,  50}},
    FitCase{"exact_fit",                       532,  320, 532, 320, {  0,   0, 532, 320}},
    FitCase{"odd_margins_round_down",          531,  319, 532, 320, {  0,   0, 531, 319}},
    FitCase{"never_scaled_up",                   1,    1, 532, 320, {265, 159,   1,   1}},
    FitCase{"wider_height_truncated",         1000,  400, 532, 320, {  0,  54, 532, 212}},
    FitCase{"just_too_wide",                   533,  100, 532, 320, {  0, 110, 532,  99}},
    FitCase{"800x480_width_first",             800,  480, 532, 320, {  0,   0, 532, 319}},
    FitCase{"both_wider_refit_by_height",      540,  330, 532, 320, {  4,   0, 523, 320}},
    FitCase{"taller_width_truncated",          100,  400, 532, 320, {226,   0,  80, 320}},
    FitCase{"just_too_tall",                    50,  321, 532, 320, {241,   0,  49, 320}},
    FitCase{"square_height_first",             600,  600, 532, 320, {106,   0, 320, 320}},
    FitCase{"tall_view_square_refit_by_width", 300,  300, 100, 200, {  0,  50, 100, 100}},
    FitCase{"tall_view_taller_refit_by_width", 300,  400, 100, 200, {  0,  33, 100, 133}},
    FitCase{"one_by_huge",                       1, 60000, 532, 320, {266,   0,   0, 320}},
    FitCase{"huge_by_one",                   60000,    1, 532, 320, {  0, 160, 532,   0}},
    FitCase{"huge_without_overflow",         60000, 50000, 532, 320, { 74,   0, 384, 320}},
    FitCase{"empty_picture",                     0,    0, 532, 320, {266, 160,   0,   0}}),
    windowtest::CaseName<FitCase>);
// clang-format on

}  // namespace
