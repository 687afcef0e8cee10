// File > Compare with...: the overview in compare mode (marks, the filter's
// "differs", the count line, a picture side by side), a skin that cannot be
// compared, and the import plan's thumbnails and side-by-side view.
#include <filesystem>

#include "case_name.h"
#include "skin/diff_picture.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "support/failure_capture.h"
#include "window/failure_display.h"
#include "window/import_review.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using skin::PictureDifference;

// The grid's items as "caption" lines, in order.
std::vector<std::string> captionsOf(const window::Overview& overview) {
    std::vector<std::string> captions;
    for (const int item : overview.rows()) captions.push_back(overview.caption(item));
    return captions;
}

// Pixels of the panel starting at left, width wide, that show the changed-pixel colour.
std::vector<std::pair<uint32_t, uint32_t>> markedIn(const skin::RgbaPicture& picture, uint32_t left, uint32_t width) {
    std::vector<std::pair<uint32_t, uint32_t>> marked;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (picture.pixels[size_t{y} * picture.width + left + x] == skin::kChangedPixelColour)
                marked.emplace_back(x, y);
    return marked;
}

class CompareWith : public WindowTest {
protected:
    // The open skin: four 24-bit pictures. The other: Img-1 the same, Img-2
    // other pixels, Img-3 another size, Img-4 the same, and an Img-5 of its own.
    void openBoth() {
        open(SkinOfSizes({{4, 4}, {4, 4}, {5, 5}, {6, 6}}));
        testsupport::SkinBuilder other;
        other.addPicture({.width = 4, .height = 4, .seed = 1})
            .addPicture({.width = 4, .height = 4, .seed = 9})
            .addPicture({.width = 7, .height = 7, .seed = 3})
            .addPicture({.width = 6, .height = 6, .seed = 4})
            .addPicture({.width = 3, .height = 3, .seed = 5});
        otherPath = write("day.gcf", other.build().bytes);
        forgetShown();
        view.log.clear();
        view.overviewRefills = 0;
        skinLabels = view.skinLabels();
        ui.fileAnswers.push_back(otherPath);
        manager.CompareWith1Click();
    }

    std::string otherPath;
    std::vector<std::string> skinLabels;
};

TEST_F(CompareWith, MarksEveryPictureThatDiffersAndCountsThem) {
    openBoth();
    const window::Overview& overview = manager.overview();
    EXPECT_EQ(ui.dialogs(),
              std::vector<Shown>({{.kind = Shown::OpenDialog, .filter = "*.gcf", .title = "Compare with"}}));
    EXPECT_TRUE(ui.boxes().empty());
    ASSERT_TRUE(overview.comparing());
    EXPECT_EQ(view.overviewsShown, 1);
    EXPECT_EQ(view.overviewRefills, 1);
    EXPECT_EQ(overview.title(), "Overview: compared with day.gcf");
    EXPECT_EQ(overview.filterHint(), "differs, pixels, Img-12, 800 x 480");
    EXPECT_EQ(captionsOf(overview),
              std::vector<std::string>({"Img-1\n4 x 4", "Img-2\n4 x 4\npixels", "Img-3\n5 x 5\nsize", "Img-4\n6 x 6",
                                        "Img-5\n3 x 3\nonly in B"}));
    EXPECT_EQ(overview.countText(), "5 pictures, 3 differ");
    EXPECT_EQ(overview.difference(2), PictureDifference::Size);
    EXPECT_EQ(overview.tooltip(2), "Img-3, 5 x 5; size: 5 x 5 in A, 7 x 7 in B");
    // The picture only in the other skin is shown from there.
    EXPECT_EQ(overview.picture(4).width(), 3);
    // The main window still shows the open skin, and the bar is back at its start.
    EXPECT_EQ(view.skinLabels(), skinLabels);
    EXPECT_EQ(view.listNames.size(), 4u);
    EXPECT_EQ(view.progressPosition, 0);
    EXPECT_TRUE(view.calls("label").empty());
}

struct FilterCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(FilterCase)
    std::string query;
    std::vector<int> items;
    std::string count;
};

class CompareFilter : public CompareWith, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CompareFilter, KeepsWhatTheQueryNames) {
    openBoth();
    manager.overview().setQuery(GetParam().query);
    EXPECT_EQ(manager.overview().rows(), GetParam().items);
    EXPECT_EQ(manager.overview().countText(), GetParam().count);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Queries, CompareFilter, ::testing::Values(
    FilterCase{"differs", "differs", {1, 2, 4}, "3 of 5 pictures, 3 differ"},
    FilterCase{"differs_any_case_and_blanks", "  Differs ", {1, 2, 4}, "3 of 5 pictures, 3 differ"},
    FilterCase{"a_kind", "only in b", {4}, "1 of 5 pictures, 3 differ"},
    FilterCase{"a_size_as_before", "4 x 4", {0, 1}, "2 of 5 pictures, 3 differ"},
    FilterCase{"a_name_as_before", "img-5", {4}, "1 of 5 pictures, 3 differ"},
    FilterCase{"everything", "", {0, 1, 2, 3, 4}, "5 pictures, 3 differ"}),
    CaseName<FilterCase>);
// clang-format on

TEST_F(CompareWith, ChoosingAPictureShowsABAndTheChangedPixels) {
    openBoth();
    window::Overview& overview = manager.overview();
    const int selectedBefore = view.selectedRow;
    overview.setQuery("differs");
    overview.choose(0);  // Img-2, other pixels

    ASSERT_EQ(view.sideBySides.size(), 1u);
    const window::SideBySide& shown = view.sideBySides[0];
    EXPECT_EQ(shown.caption, "Img-2: pixels");
    EXPECT_EQ(shown.panels, "A: night.gcf | B: day.gcf | changed pixels");
    // The main window's selection stays: in compare mode a choice compares.
    EXPECT_EQ(view.selectedRow, selectedBefore);

    skin::SkinDocument other;
    ASSERT_EQ(skin::LoadSkin(other, otherPath), skin::LoadResult::Loaded);
    const skin::RgbaPicture a = skin::ToRgba(entry(1).picture);
    const skin::RgbaPicture b = skin::ToRgba(other.entry(1).picture);
    ASSERT_TRUE(shown.picture.has_value());
    EXPECT_EQ(shown.picture->width, 3 * 4 + 2 * skin::kDiffPanelGap);
    EXPECT_EQ(shown.picture->height, 4u);
    // The left panels are A and B, the right one marks exactly the pixels that differ.
    std::vector<std::pair<uint32_t, uint32_t>> differing;
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(shown.picture->pixels[y * shown.picture->width + x], 0xFF000000u | a.pixels[y * 4 + x]);
            EXPECT_EQ(shown.picture->pixels[y * shown.picture->width + 4 + skin::kDiffPanelGap + x],
                      0xFF000000u | b.pixels[y * 4 + x]);
            if (a.pixels[y * 4 + x] != b.pixels[y * 4 + x]) differing.emplace_back(x, y);
        }
    }
    ASSERT_FALSE(differing.empty());
    EXPECT_EQ(markedIn(*shown.picture, 8 + 2 * skin::kDiffPanelGap, 4), differing);
    EXPECT_EQ(shown.description.rfind("pixels: " + std::to_string(differing.size()) + " pixels changed in ", 0), 0u)
        << shown.description;

    // A picture only in the other skin: an empty A, B, and every pixel of B marked.
    overview.choose(2);
    ASSERT_EQ(view.sideBySides.size(), 2u);
    EXPECT_EQ(view.sideBySides[1].caption, "Img-5: only in B");
    ASSERT_TRUE(view.sideBySides[1].picture.has_value());
    EXPECT_EQ(markedIn(*view.sideBySides[1].picture, 3 + 2 * skin::kDiffPanelGap, 3).size(), 9u);
}

TEST_F(CompareWith, ComparesTheOpenSkinAsItIsNowAndFollowsReplacements) {
    open(SkinOfSizes({{4, 4}, {4, 4}}));
    upload(1, Bmp24(4, 4, 9));  // the open skin's Img-2 replaced before comparing
    testsupport::SkinBuilder other;
    other.addPicture({.width = 4, .height = 4, .seed = 1}).addPicture({.width = 4, .height = 4, .seed = 9});
    ui.fileAnswers.push_back(write("day.gcf", other.build().bytes));
    manager.CompareWith1Click();
    window::Overview& overview = manager.overview();
    EXPECT_EQ(overview.countText(), "2 pictures, 0 differ");
    EXPECT_EQ(overview.caption(1), "Img-2 *\n4 x 4");

    // A replacement while comparing is compared again at once.
    upload(0, Bmp24(4, 4, 7));
    EXPECT_EQ(overview.difference(0), PictureDifference::Pixels);
    EXPECT_EQ(overview.countText(), "2 pictures, 1 differ");
    EXPECT_EQ(overview.caption(0), "Img-1 *\n4 x 4\npixels");
}

TEST_F(CompareWith, EndsOnRequest) {
    openBoth();
    window::Overview& overview = manager.overview();
    overview.setQuery("4 x 4");
    manager.endComparison();
    EXPECT_FALSE(overview.comparing());
    EXPECT_EQ(view.overviewRefills, 2);
    EXPECT_EQ(overview.title(), "Overview");
    EXPECT_EQ(overview.filterHint(), "Img-12, 800 x 480, 48x48");
    EXPECT_EQ(overview.rows(), std::vector<int>({0, 1}));
    EXPECT_EQ(overview.countText(), "2 of 4 pictures");
    EXPECT_EQ(overview.caption(1), "Img-2\n4 x 4");
    // A choice selects in the main window again.
    overview.choose(1);
    EXPECT_EQ(view.selectedRow, 1);
    EXPECT_TRUE(view.sideBySides.empty());

    // And compares again on request.
    ui.fileAnswers.push_back(otherPath);
    manager.CompareWith1Click();
    EXPECT_TRUE(overview.comparing());
    EXPECT_EQ(overview.countText(), "2 of 5 pictures, 3 differ");
}

TEST_F(CompareWith, CancelledDialogChangesNothing) {
    open(SkinOfPictures(2));
    view.log.clear();
    ui.fileAnswers.push_back(std::nullopt);
    manager.CompareWith1Click();
    EXPECT_FALSE(manager.overview().comparing());
    EXPECT_TRUE(view.log.empty());
}

struct OtherSkinCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(OtherSkinCase)
    std::function<std::string(WindowFixture&)> other;  // writes the other skin, returns its path
    std::function<Shown(const std::string& path)> shown;
};

class OtherSkinRefused : public WindowTest, public ::testing::WithParamInterface<OtherSkinCase> {};

// The other skin is shown as Open would show it, and nothing else changes:
// not the overview, nor the main window's labels, list or selection.
TEST_P(OtherSkinRefused, ShowsWhyAndChangesNothing) {
    open(SkinOfPictures(3));
    const std::vector<std::string> labels = view.skinLabels();
    const std::vector<std::string> pictureLabels = view.pictureLabels();
    const std::string otherPath = GetParam().other(*this);
    forgetShown();
    view.log.clear();
    ui.fileAnswers.push_back(otherPath);
    manager.CompareWith1Click();

    EXPECT_EQ(ui.boxes(), std::vector<Shown>({GetParam().shown(otherPath)}));
    EXPECT_FALSE(manager.overview().comparing());
    EXPECT_EQ(view.overviewRefills, 1);  // the open skin's, at its opening
    EXPECT_EQ(view.overviewsShown, 0);
    EXPECT_EQ(view.skinLabels(), labels);
    EXPECT_EQ(view.pictureLabels(), pictureLabels);
    EXPECT_EQ(view.listNames.size(), 3u);
    EXPECT_EQ(view.selectedRow, 0);
    EXPECT_EQ(view.progressPosition, 0);
    EXPECT_TRUE(view.calls("label").empty());
    EXPECT_TRUE(view.calls("append").empty());
    EXPECT_EQ(manager.overview().countText(), "3 pictures");
}

// What Open shows for the same file.
std::string damagedFailure(const std::string& path) {
    skin::SkinDocument doc;
    const std::optional<skin::SkinError> failure = testsupport::captureFailure([&] { skin::LoadSkin(doc, path); });
    return failure ? window::WithFullStop(failure->what()) : std::string();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Skins, OtherSkinRefused, ::testing::Values(
    OtherSkinCase{"damaged", [](WindowFixture& w) { return w.write("bad.gcf", SkinFailingAt(1).bytes); },
                  [](const std::string& path) { return FailureShown(damagedFailure(path)); }},
    OtherSkinCase{"cut_short", [](WindowFixture& w) {
                      std::vector<unsigned char> bytes = SkinOfPictures(3).bytes;
                      bytes.resize(bytes.size() / 2);
                      return w.write("cut.gcf", bytes);
                  },
                  [](const std::string& path) { return FailureShown(damagedFailure(path)); }},
    OtherSkinCase{"too_many_pictures", [](WindowFixture& w) {
                      testsupport::SkinBuilder builder;
                      return w.write("many.gcf", builder.pictureCountField(4097).build().bytes);
                  },
                  [](const std::string&) {
                      return MessageShown("Skin includes more than 4096 pictures.\nPlease, mail to developer.",
                                          "Error");
                  }},
    OtherSkinCase{"missing", [](WindowFixture& w) { return w.path("missing.gcf"); },
                  [](const std::string&) { return MessageShown("Can't open file!", "Error"); }}),
    CaseName<OtherSkinCase>);
// clang-format on

// The import plan's rows: the stored picture and the file as stored, and a
// side-by-side view marking the pixels the stored format cannot show.
using ImportThumbnails = WindowTest;

TEST_F(ImportThumbnails, RowsCarryBothPicturesAndTheInexactPixels) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 4, .height = 4, .bitsPerPixel = 16, .seed = 1})
        .addPicture({.width = 3, .height = 3, .seed = 2});
    open(builder.build());
    std::filesystem::create_directory(skin::PathFromUtf8(path("night")));
    const std::vector<unsigned char> file = Bmp24(4, 4, 77);  // 24-bit colours into a 16-bit picture
    write("night/Img-1.bmp", file);
    forgetShown();
    ui.folderAnswers.push_back(path("night"));
    bool checked = false;
    ui.importScript = [&](window::ImportReview& review) -> bool {
        checked = true;
        const window::ImportReview::Row& row = review.rows().at(0);
        EXPECT_TRUE(row.hasFile);
        EXPECT_GT(row.inexactPixels, 0u);
        EXPECT_EQ(review.storedPicture(0).toRgb32(), entry(0).picture.toRgb32());
        const skin::Bitmap after = review.importedPicture(0);
        EXPECT_EQ(after.bitsPerPixel(), 16);
        EXPECT_EQ(after.width(), 4);
        // A row without a file: the stored picture, nothing after, no picture side by side.
        EXPECT_FALSE(review.rows().at(1).hasFile);
        EXPECT_EQ(review.storedPicture(1).width(), 3);
        EXPECT_TRUE(review.importedPicture(1).empty());
        EXPECT_FALSE(review.sideBySide(1).picture.has_value());

        const window::SideBySide shown = review.sideBySide(0);
        EXPECT_EQ(shown.caption, "Img-1: Img-1.bmp");
        EXPECT_EQ(shown.panels, "Img-1.bmp | as stored (16 bits) | pixels the stored format cannot show exactly");
        const skin::RgbaPicture source = skin::ToRgba(skin::Bitmap::decode(file));
        const skin::RgbaPicture stored = skin::ToRgba(after);
        std::vector<std::pair<uint32_t, uint32_t>> inexact;
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                if (source.pixels[y * 4 + x] != stored.pixels[y * 4 + x]) inexact.emplace_back(x, y);
        EXPECT_FALSE(inexact.empty());
        EXPECT_TRUE(shown.picture.has_value());
        if (shown.picture) {
            EXPECT_EQ(markedIn(*shown.picture, 8 + 2 * skin::kDiffPanelGap, 4), inexact);
        }
        EXPECT_EQ(shown.description, std::to_string(inexact.size()) + " pixels the stored format cannot show exactly");

        // The file gone since it was planned: the view says why, and raises nothing.
        std::filesystem::remove(skin::PathFromUtf8(path("night/Img-1.bmp")));
        const window::SideBySide gone = review.sideBySide(0);
        EXPECT_FALSE(gone.picture.has_value());
        EXPECT_NE(gone.description.find("Img-1.bmp"), std::string::npos) << gone.description;
        return false;
    };
    manager.ImportFolderClick();
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace windowtest
