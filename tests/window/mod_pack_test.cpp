// File > Apply Mod Pack... (the pack's plan in the import review, the
// checked rows replaced as one step) and File > Make Mod Pack... (the open
// skin as it is in memory packed against a BASE skin).
#include <functional>
#include <string_view>

#include "case_name.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "skin_pack/nothing_to_pack.h"
#include "skin_pack/pack_file.h"
#include "window/failure_display.h"
#include "window/import_review.h"
#include "window/main_form.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using Bytes = std::vector<unsigned char>;
using window::MenuCommand;

// Three 24-bit pictures, 2 x 3, 3 x 4 and 4 x 5, each given by its seed.
testsupport::BuiltSkin Skin(const std::vector<unsigned char>& seeds) {
    testsupport::SkinBuilder builder;
    for (size_t i = 0; i < seeds.size(); ++i)
        builder.addBmp(Bmp24(int(i) + 2, int(i) + 3, seeds[i]), testsupport::testId(i));
    return builder.build();
}

skin::SkinDocument Loaded(const std::string& path) {
    skin::SkinDocument doc;
    EXPECT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded) << path;
    return doc;
}

// A row as one line: picture | file | action | notes | [c]heckable [x]checked [m]arked [a]fter thumbnail.
std::string rowText(const window::ImportReview::Row& row) {
    return row.picture + " | " + row.file + " | " + row.action + " | " + row.notes + " | " +
           (row.checkable ? "c" : "-") + (row.checked ? "x" : "-") + (row.marked ? "m" : "-") +
           (row.hasFile ? "a" : "-");
}

// Pictures' pixels, to compare a skin's state with another's.
std::vector<std::vector<uint32_t>> pixelsOf(const skin::SkinDocument& doc) {
    std::vector<std::vector<uint32_t>> pixels;
    for (const skin::PictureEntry& entry : doc.entries()) pixels.push_back(entry.picture.toRgb32());
    return pixels;
}

class ApplyModPack : public WindowTest {
protected:
    // BASE (seeds 1, 2, 3); EDITED changes every picture (11, 12, 13); the
    // open skin left Img-1 alone, changed Img-2 otherwise (a conflict) and
    // shows EDITED's Img-3 already.
    void SetUp() override {
        write("base.gcf", Skin({1, 2, 3}).bytes);
        write("edited.gcf", Skin({11, 12, 13}).bytes);
        const skin::SkinDocument base = Loaded(path("base.gcf"));
        const skin::SkinDocument edited = Loaded(path("edited.gcf"));
        skin::pack::WritePack(skin::pack::MakePack(base, edited), path("accents.gcfmod"));
        open(Skin({1, 22, 13}));
        opened = pixelsOf(manager.document());
        forgetShown();
    }

    // Applies the pack, the review played by script; returns the rows shown.
    std::vector<std::string> apply(const std::function<bool(window::ImportReview&)>& script) {
        std::vector<std::string> rows;
        ui.fileAnswers.push_back(path("accents.gcfmod"));
        ui.importScript = [&](window::ImportReview& review) {
            for (const window::ImportReview::Row& row : review.rows()) rows.push_back(rowText(row));
            summary = review.summary();
            caption = std::string(review.caption());
            formatChoice = review.offersFormatChoice();
            return script(review);
        };
        manager.runMenuItem("ApplyModPack1", window::Activation::Menu);
        return rows;
    }

    std::vector<std::vector<uint32_t>> opened;
    std::string summary, caption;
    bool formatChoice = true;
};

TEST_F(ApplyModPack, ShowsTheCarrysRowsWithConflictsUnchecked) {
    const std::vector<std::string> rows = apply([](window::ImportReview&) { return false; });
    EXPECT_EQ(rows, std::vector<std::string>({
                        "Img-1 | Img-1.bmp | carry |  | cx-a",
                        "Img-2 | Img-2.bmp | conflict | changed in NEW too; NEW's kept | c-ma",
                        "Img-3 | Img-3.bmp | already in NEW |  | ----",
                    }));
    EXPECT_EQ(summary,
              "1 to carry, 1 conflict, 0 unedited, 1 already in NEW, 0 missing, 0 new. A conflict keeps the skin's "
              "picture unless its row is checked.");
    EXPECT_EQ(caption, "Apply Mod Pack");
    EXPECT_FALSE(formatChoice);
    const std::vector<Shown> dialogs = {{.kind = Shown::OpenDialog, .filter = "*.gcfmod", .title = "Apply Mod Pack"},
                                        {.kind = Shown::ImportReview, .initial = path("accents.gcfmod")}};
    EXPECT_EQ(ui.shown, dialogs);
    // Cancelled: nothing changed.
    EXPECT_EQ(pixelsOf(manager.document()), opened);
    EXPECT_FALSE(manager.itemEnabled(MenuCommand::Undo));
}

TEST_F(ApplyModPack, DefaultRowsCarryAndAConflictKeepsTheSkinsPicture) {
    apply([](window::ImportReview&) { return true; });
    const skin::SkinDocument edited = Loaded(path("edited.gcf"));
    const std::vector<std::vector<uint32_t>> now = pixelsOf(manager.document());
    EXPECT_EQ(now[0], edited.entries()[0].picture.toRgb32());
    EXPECT_EQ(now[1], opened[1]);
    EXPECT_EQ(now[2], opened[2]);
    EXPECT_EQ(manager.unsavedReplacements(), 1);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ApplyModPack, ChosenRowsGoInAsOneStepThatUndoTakesBackWhole) {
    std::vector<size_t> chosen;
    apply([&](window::ImportReview& review) {
        review.setChecked(1, true);  // the pack's picture preferred in the conflict
        review.setChecked(2, true);  // a row with nothing to carry stays unchecked
        chosen = review.chosenRows();
        // The after thumbnail is the picture that goes in.
        EXPECT_EQ(review.importedPicture(1).toRgb32(), Loaded(path("edited.gcf")).entries()[1].picture.toRgb32());
        EXPECT_EQ(review.storedPicture(1).toRgb32(), opened[1]);
        return true;
    });
    EXPECT_EQ(chosen, std::vector<size_t>({0, 1}));
    const skin::SkinDocument edited = Loaded(path("edited.gcf"));
    EXPECT_EQ(pixelsOf(manager.document()), pixelsOf(edited));
    EXPECT_EQ(manager.unsavedReplacements(), 2);
    // Nothing written: the folder holds what the test wrote.
    EXPECT_EQ(testsupport::listing(dir.path()),
              std::vector<std::string>({"accents.gcfmod", "base.gcf", "edited.gcf", "night.gcf"}));

    ASSERT_TRUE(manager.itemEnabled(MenuCommand::Undo));
    manager.Undo1Click();
    EXPECT_EQ(pixelsOf(manager.document()), opened);
    EXPECT_FALSE(manager.itemEnabled(MenuCommand::Undo));
    EXPECT_EQ(manager.unsavedReplacements(), 0);
    manager.Redo1Click();
    EXPECT_EQ(pixelsOf(manager.document()), pixelsOf(edited));
}

struct HostileCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(HostileCase)
    std::function<Bytes(const Bytes& pack)> make;
};

class HostilePack : public ApplyModPack, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePack, IsRefusedWithTheReadersReasonBeforeAnyPlan) {
    const Bytes hostile = GetParam().make(testsupport::readFile(path("accents.gcfmod")));
    const std::string packPath = write("hostile.gcfmod", hostile);
    std::string expected;
    try {
        skin::pack::ReadPack(packPath);
        FAIL() << "the pack library read it";
    } catch (const skin::SkinError& refusal) {
        expected = window::WithFullStop(refusal.what());
    }
    ui.fileAnswers.push_back(packPath);
    manager.ApplyModPack1Click();
    EXPECT_EQ(ui.boxes(), std::vector<Shown>({FailureShown(expected)}));
    EXPECT_EQ(expected.rfind("Cannot open file " + packPath, 0), 0u) << expected;
    EXPECT_EQ(ui.dialogs().size(), 1u);  // the open dialog only: no review
    EXPECT_EQ(pixelsOf(manager.document()), opened);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Packs, HostilePack, ::testing::Values(
    HostileCase{"not_a_zip", [](const Bytes&) { return Bytes{'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'}; }},
    HostileCase{"cut_short", [](const Bytes& pack) { return Bytes(pack.begin(), pack.begin() + pack.size() / 2); }},
    // A byte of the deflated picture changed: it no longer matches the manifest.
    HostileCase{"picture_altered", [](const Bytes& pack) {
        Bytes altered = pack;
        altered[60] ^= 0x5A;
        return altered;
    }}),
    CaseName<HostileCase>);
// clang-format on

using MakeModPack = WindowTest;

TEST_F(MakeModPack, PacksTheUnsavedReplacementsAsThePackOfTheSavedSkin) {
    write("base.gcf", Skin({1, 2, 3}).bytes);
    open(Skin({1, 2, 3}), "mine.gcf");
    upload(0, Bmp24(2, 3, 41));
    upload(2, Bmp24(4, 5, 43));
    forgetShown();
    ui.fileAnswers.push_back(path("base.gcf"));
    ui.fileAnswers.push_back(path("accents"));  // the extension is added
    manager.runMenuItem("MakeModPack1", window::Activation::Menu);
    EXPECT_EQ(ui.boxes(),
              std::vector<Shown>({MessageShown("2 pictures were packed in file: " + path("accents.gcfmod"), "Info")}));
    const std::vector<Shown> dialogs = {
        {.kind = Shown::OpenDialog, .filter = "*.gcf", .title = "Make Mod Pack against"},
        {.kind = Shown::SaveDialog, .filter = "*.gcfmod", .initial = path("mine.gcfmod"), .title = "Save Mod Pack As"}};
    EXPECT_EQ(ui.dialogs(), dialogs);
    // Still unsaved: the pack wrote nothing into the skin.
    EXPECT_EQ(manager.unsavedReplacements(), 2);

    // The same pack as gcftool pack BASE SAVED writes, SAVED the skin saved now.
    ui.fileAnswers.push_back(path("saved.gcf"));
    manager.SaveGCFasClick();
    const skin::SkinDocument base = Loaded(path("base.gcf"));
    const skin::SkinDocument saved = Loaded(path("saved.gcf"));
    const skin::pack::ModPack expected = skin::pack::MakePack(base, saved);
    EXPECT_EQ(testsupport::readFile(path("accents.gcfmod")), skin::pack::PackBytes(expected, "accents.gcfmod"));
    EXPECT_EQ(skin::pack::ReadPack(path("accents.gcfmod")).packedCount(), 2u);
}

TEST_F(MakeModPack, ASkinThatChangedNothingIsRefusedAndNoPackWritten) {
    write("base.gcf", Skin({1, 2, 3}).bytes);
    open(Skin({1, 2, 3}), "mine.gcf");
    // Replaced and undone: the pixels are BASE's again.
    upload(1, Bmp24(3, 4, 42));
    manager.Undo1Click();
    forgetShown();
    ui.fileAnswers.push_back(path("base.gcf"));
    ui.fileAnswers.push_back(path("nothing.gcfmod"));
    manager.MakeModPack1Click();
    EXPECT_EQ(
        ui.boxes(),
        std::vector<Shown>({MessageShown(skin::pack::NothingToPackText(path("base.gcf"), path("mine.gcf")), "Error")}));
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>({"base.gcf", "mine.gcf", "new.bmp"}));
}

TEST_F(MakeModPack, NeverReplacesTheOpenSkin) {
    write("base.gcf", Skin({1, 2, 3}).bytes);
    const std::string mine = open(Skin({1, 5, 3}), "mine.gcfmod");
    const Bytes before = testsupport::readFile(mine);
    forgetShown();
    ui.fileAnswers.push_back(path("base.gcf"));
    ui.fileAnswers.push_back(mine);
    manager.MakeModPack1Click();
    EXPECT_EQ(ui.boxes(),
              std::vector<Shown>({MessageShown("The name of the file can't be how is open!\n" + mine, "Error")}));
    EXPECT_EQ(testsupport::readFile(mine), before);
}

TEST_F(MakeModPack, BaseThatCannotBeOpenedStopsBeforeTheSaveDialog) {
    open(Skin({1, 2, 3}), "mine.gcf");
    forgetShown();
    ui.fileAnswers.push_back(path("missing.gcf"));
    manager.MakeModPack1Click();
    EXPECT_EQ(ui.dialogs().size(), 1u);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// Both items follow the File menu's rule: enabled once a skin is recorded.
TEST_F(MakeModPack, ItemsSitAboveTheSeparatorBeforeExitAndNeedASkin) {
    std::vector<std::string_view> file;
    for (const window::form::MenuEntry& entry : window::form::kMenu)
        if (entry.parent == "File1") file.push_back(entry.name);
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(std::vector<std::string_view>(file.end() - 4, file.end()),
              std::vector<std::string_view>({"ApplyModPack1", "MakeModPack1", "N2", "N3"}));

    manager.File1Click();
    for (MenuCommand item : {MenuCommand::ApplyModPack, MenuCommand::MakeModPack}) {
        EXPECT_FALSE(manager.itemEnabled(item));
        EXPECT_FALSE(view.enabled(item));
    }
    // Their keys do nothing without a skin: no dialog comes.
    manager.runMenuItem("ApplyModPack1", window::Activation::Shortcut);
    manager.runMenuItem("MakeModPack1", window::Activation::Shortcut);
    EXPECT_TRUE(ui.dialogs().empty());
    open(Skin({1, 2, 3}));
    manager.File1Click();
    for (MenuCommand item : {MenuCommand::ApplyModPack, MenuCommand::MakeModPack}) {
        EXPECT_TRUE(manager.itemEnabled(item));
        EXPECT_TRUE(view.enabled(item));
    }
}

}  // namespace
}  // namespace windowtest
