// View > Overview without a toolkit: the filter, the rows, the count line,
// the marked thumbnail, choosing a picture and following replacements.
#include "window/overview.h"
#include "case_name.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

struct QueryCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(QueryCase)
    std::string query;
    std::string picture;
    int width;
    int height;
    bool matches;
};

class MatchesPictureQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(MatchesPictureQueryTest, Matches) {
    const QueryCase& c = GetParam();
    EXPECT_EQ(window::MatchesPictureQuery(c.query, c.picture, c.width, c.height), c.matches);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Queries, MatchesPictureQueryTest, ::testing::Values(
    QueryCase{"nothing_typed", "", "Img-3", 3, 3, true},
    QueryCase{"only_blanks", "  \t", "Img-3", 3, 3, true},
    QueryCase{"size", "48x48", "Img-2", 48, 48, true},
    QueryCase{"size_other_height", "48x48", "Img-2", 48, 480, false},
    QueryCase{"size_swapped", "48x480", "Img-2", 480, 48, false},
    QueryCase{"size_capital_x_and_blanks", "48 X 48", "Img-2", 48, 48, true},
    QueryCase{"size_multiplication_sign", "48\u00d748", "Img-2", 48, 48, true},
    QueryCase{"size_multiplication_sign_and_blanks", " 48 \u00d7 48 ", "Img-2", 48, 48, true},
    QueryCase{"size_leading_zeros", "048x0048", "Img-2", 48, 48, true},
    // A whole size is not a part of another.
    QueryCase{"size_is_exact", "48x4", "Img-2", 48, 48, false},
    QueryCase{"size_digits_overflowing", "99999999999999999999x48", "Img-2", 48, 48, false},
    QueryCase{"size_digits_overflowing_to_the_value", "18446744073709551664x48", "Img-2", 48, 48, false},
    QueryCase{"name", "Img-2", "Img-2", 3, 3, true},
    QueryCase{"name_other_case", "img-2", "Img-2", 3, 3, true},
    QueryCase{"name_is_exact", "img-2", "Img-12", 3, 3, false},
    QueryCase{"name_is_exact_not_a_prefix", "Img-1", "Img-12", 3, 3, false},
    QueryCase{"part_of_a_name", "g-1", "Img-12", 3, 3, true},
    QueryCase{"part_of_a_name_other_case", "IMG", "Img-12", 3, 3, true},
    QueryCase{"part_of_a_size", "480", "Img-1", 800, 480, true},
    QueryCase{"part_of_a_size_not_there", "480", "Img-1", 800, 48, false},
    QueryCase{"part_of_a_size_with_its_blanks", "x 4", "Img-1", 800, 480, true},
    QueryCase{"digits_overflowing_are_text", "99999999999999999999", "Img-1", 800, 480, false},
    QueryCase{"nothing_matches", "night", "Img-1", 800, 480, false}),
    CaseName<QueryCase>);
// clang-format on

// Img-1 800 x 480, Img-2 and Img-12 48 x 48, Img-13 148 x 480, the rest 3 x 3.
testsupport::BuiltSkin ThirteenPictures() {
    std::vector<std::pair<int, int>> sizes(13, {3, 3});
    sizes[0] = {800, 480};
    sizes[1] = sizes[11] = {48, 48};
    sizes[12] = {148, 480};
    return SkinOfSizes(sizes);
}

using Overview = WindowTest;

TEST_F(Overview, FollowsTheOpenedSkin) {
    EXPECT_EQ(manager.overview().pictureCount(), 0);
    EXPECT_EQ(manager.overview().countText(), "0 pictures");
    manager.Overview1Click();
    EXPECT_EQ(view.overviewsShown, 1);
    const int refills = view.overviewRefills;
    open(SkinOfPictures(3));
    EXPECT_GT(view.overviewRefills, refills);
    EXPECT_EQ(manager.overview().rows(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(manager.overview().countText(), "3 pictures");
    // The picture Open selected is marked.
    EXPECT_EQ(manager.overview().markedRow(), 0);
    EXPECT_EQ(manager.overview().caption(2), "Img-3\n4 x 5");
    EXPECT_EQ(manager.overview().tooltip(2), "Img-3, 4 x 5");
}

TEST_F(Overview, ShowsThePicturesListedBeforeALoadFailed) {
    open(SkinFailingAt(2, 4));
    EXPECT_EQ(manager.overview().rows(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(manager.overview().markedRow(), -1);
}

TEST_F(Overview, FilterKeepsRowsAndCounts) {
    open(ThirteenPictures());
    window::Overview& overview = manager.overview();
    overview.setQuery("48x48");
    EXPECT_EQ(overview.rows(), std::vector<int>({1, 11}));
    EXPECT_EQ(overview.countText(), "2 of 13 pictures");
    EXPECT_EQ(overview.rowOf(11), 1);
    EXPECT_EQ(overview.rowOf(0), -1);
    // Img-1, selected by Open, is left out: nothing is marked.
    EXPECT_EQ(overview.markedRow(), -1);
    overview.setQuery("480");
    EXPECT_EQ(overview.rows(), std::vector<int>({0, 12}));
    EXPECT_EQ(overview.markedRow(), 0);
    overview.setQuery("g-1");
    EXPECT_EQ(overview.rows(), std::vector<int>({0, 9, 10, 11, 12}));
    overview.setQuery("night");
    EXPECT_TRUE(overview.rows().empty());
    EXPECT_EQ(overview.countText(), "0 of 13 pictures");
    overview.setQuery("");
    EXPECT_EQ(overview.rows().size(), 13u);
    EXPECT_EQ(overview.countText(), "13 pictures");
}

TEST_F(Overview, ChoosingAThumbnailSelectsItsPictureThroughTheFilter) {
    open(ThirteenPictures());
    window::Overview& overview = manager.overview();
    overview.setQuery("48x48");
    const int marks = view.overviewMarkMoves;
    overview.choose(1);  // Img-12
    EXPECT_EQ(manager.selectedPicture(), 11);
    EXPECT_EQ(view.selectedRow, 11);
    EXPECT_EQ(view.label(window::ValueLabel::PictureSize), "48 x 48");
    EXPECT_EQ(view.label(window::ValueLabel::PictureId), skin::FormatPictureId(testsupport::testId(11)));
    EXPECT_EQ(overview.markedRow(), 1);
    EXPECT_EQ(view.overviewMarkMoves, marks + 1);
    // A row beyond the grid chooses nothing.
    overview.choose(2);
    overview.choose(-1);
    EXPECT_EQ(manager.selectedPicture(), 11);
    // A selection in the main list moves the mark.
    select(1);
    EXPECT_EQ(overview.markedRow(), 0);
    EXPECT_EQ(view.overviewMarkMoves, marks + 2);
    // One the filter leaves out leaves no mark.
    select(4);
    EXPECT_EQ(overview.markedRow(), -1);
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});
}

TEST_F(Overview, ReplacementThatChangesTheSizeLeavesOrJoinsTheFilteredRows) {
    open(SkinOfSizes({{48, 48}, {48, 48}, {10, 10}}));
    window::Overview& overview = manager.overview();
    overview.setQuery("48x48");
    overview.choose(1);
    ASSERT_EQ(manager.selectedPicture(), 1);

    // Another size: Img-2 leaves the grid, which is filled again.
    int refills = view.overviewRefills;
    upload(1, Bmp24(30, 20));
    EXPECT_EQ(view.overviewRefills, refills + 1);
    EXPECT_EQ(overview.rows(), std::vector<int>({0}));
    EXPECT_EQ(overview.countText(), "1 of 3 pictures");
    // Img-1 is not marked in its place: the main window still shows Img-2.
    EXPECT_EQ(overview.markedRow(), -1);
    EXPECT_EQ(overview.caption(1), "Img-2 *\n30 x 20");
    EXPECT_EQ(overview.tooltip(1), "Img-2, 30 x 20, replaced");

    // The same size: Img-1 stays, only its thumbnail is made again.
    refills = view.overviewRefills;
    upload(0, Bmp24(48, 48, 7));
    EXPECT_EQ(view.overviewRefills, refills);
    EXPECT_EQ(view.overviewPicturesChanged, std::vector<int>({0}));

    // Img-3 takes the size: it joins the grid.
    upload(2, Bmp24(48, 48, 8));
    EXPECT_EQ(view.overviewRefills, refills + 1);
    EXPECT_EQ(overview.rows(), std::vector<int>({0, 2}));
    EXPECT_EQ(overview.markedRow(), 1);
    EXPECT_EQ(overview.caption(2), "Img-3 *\n48 x 48");
}

}  // namespace
}  // namespace windowtest
