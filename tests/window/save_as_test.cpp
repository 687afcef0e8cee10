// File > Save as...: the suggested name, the extension rule, the refusal of
// the opened name and what reaches the new skin.
#include <chrono>
#include <filesystem>

#include "case_name.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

struct SuggestionCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(SuggestionCase)
    std::string opened;
    std::string suggested;
};

class SaveAsSuggestion : public WindowTest, public ::testing::WithParamInterface<SuggestionCase> {};

// The suggestion drops a .gcf ending before "_new.gcf" is added, whereas night.skin is kept whole
// and becomes night.skin_new.gcf. The dialog is cancelled, since its initial name is what matters
// here.
TEST_P(SaveAsSuggestion, OffersTheOpenedNameWithNew) {
    const SuggestionCase& c = GetParam();
    open(SkinOfPictures(1), c.opened);
    // The suggestion is derived from the opened name, so the test stops here if the skin did not
    // open.
    ASSERT_EQ(ui.boxes().back(), MessageShown("Done. File was opened!", "Info"));
    forgetShown();
    ui.fileAnswers.push_back(std::nullopt);
    manager.SaveGCFasClick();
    // The initial name is a full path in the opened skin's folder, unlike the bare file name that
    // a picture download suggests.
    const std::vector<Shown> dialog = {
        {.kind = Shown::SaveDialog, .filter = "*.gcf", .initial = path(c.suggested), .title = "Save As"}};
    EXPECT_EQ(ui.shown, dialog);
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>({c.opened}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, SaveAsSuggestion, ::testing::Values(
    SuggestionCase{"gcf", "night.gcf", "night_new.gcf"},
    SuggestionCase{"longer_extension", "night.skin", "night.skin_new.gcf"},
    SuggestionCase{"cyrillic", "\u043d\u043e\u0447\u044c.gcf", "\u043d\u043e\u0447\u044c_new.gcf"}),
    CaseName<SuggestionCase>);
// clang-format on

struct TypedCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(TypedCase)
    std::string typed;
    std::string written;
};

class SaveAsTyped : public WindowTest, public ::testing::WithParamInterface<TypedCase> {};

// As with pictures, the extension is added and not swapped in: "copy.txt" becomes "copy.txt.gcf",
// while "copy.GCF" already matches and keeps its letter case.
TEST_P(SaveAsTyped, WritesUnderTheExtensionRule) {
    const TypedCase& c = GetParam();
    const testsupport::BuiltSkin skin = SkinOfPictures(2);
    open(skin);
    forgetShown();
    ui.fileAnswers.push_back(path(c.typed));
    manager.SaveGCFasClick();
    // The message names the file as written, after the extension rule, not as typed. boxes()
    // leaves out the file dialog, so this is the one entry expected.
    EXPECT_EQ(ui.boxes(), std::vector<Shown>({MessageShown("File was saved!\n" + path(c.written), "Info")}));
    // Nothing was replaced: the new skin is the opened one.
    EXPECT_EQ(testsupport::readFile(path(c.written)), skin.bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, SaveAsTyped, ::testing::Values(
    TypedCase{"no_extension", "copy", "copy.gcf"},
    TypedCase{"other_extension", "copy.txt", "copy.txt.gcf"},
    TypedCase{"extension_in_upper_case", "copy.GCF", "copy.GCF"},
    TypedCase{"suggested", "night_new.gcf", "night_new.gcf"}),
    CaseName<TypedCase>);
// clang-format on

struct SameNameCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(SameNameCase)
    std::string opened;
    std::string typed;
    std::string refused;  // the name the message gives
};

class SaveAsSameName : public WindowTest, public ::testing::WithParamInterface<SameNameCase> {};

// The typed name is compared with the opened one after the extension rule and without regard to
// letter case, beyond ASCII too: "NIGHT" becomes "NIGHT.gcf", which matches "night.gcf". The
// message gives the typed spelling with its extension, not the opened one.
TEST_P(SaveAsSameName, IsRefusedInAnyLetterCase) {
    const SameNameCase& c = GetParam();
    const testsupport::BuiltSkin skin = SkinOfPictures(2);
    const std::string opened = open(skin, c.opened);
    upload(0, Bmp24(7, 7));  // a change that would reach the opened file
    forgetShown();
    ui.fileAnswers.push_back(path(c.typed));
    manager.SaveGCFasClick();
    EXPECT_EQ(
        ui.boxes(),
        std::vector<Shown>({MessageShown("The name of the file can't be how is open!\n" + path(c.refused), "Error")}));
    EXPECT_EQ(testsupport::readFile(opened), skin.bytes);
    // new.bmp is the file that upload() wrote for its dialog answer; it sorts before the opened
    // name in each case. Nothing else may appear in the folder.
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>({"new.bmp", c.opened}));
    // A refused save must leave the replacement counted as unsaved, or the change would look as if
    // it had reached a file.
    EXPECT_EQ(manager.unsavedReplacements(), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, SaveAsSameName, ::testing::Values(
    SameNameCase{"upper_case_extension", "night.gcf", "night.GCF", "night.GCF"},
    SameNameCase{"upper_case_without_extension", "night.gcf", "NIGHT", "NIGHT.gcf"},
    SameNameCase{"latin_beyond_ascii", "\u00e4.gcf", "\u00c4.GCF", "\u00c4.GCF"},
    SameNameCase{"cyrillic", "\u043d\u043e\u0447\u044c.gcf", "\u041d\u041e\u0427\u042c.gcf",
                 "\u041d\u041e\u0427\u042c.gcf"}),
    CaseName<SameNameCase>);
// clang-format on

using SaveAs = WindowTest;

TEST_F(SaveAs, CancelWritesNothing) {
    open(SkinOfPictures(1));
    forgetShown();
    ui.fileAnswers.push_back(std::nullopt);
    manager.SaveGCFasClick();
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>({"night.gcf"}));
}

TEST_F(SaveAs, ReplacementReachesTheWrittenSkin) {
    open(SkinOfPictures(3));
    const std::vector<unsigned char> replacement = Bmp24(40, 30, 5);
    upload(1, replacement);
    EXPECT_EQ(manager.unsavedReplacements(), 1);
    ui.fileAnswers.push_back(path("edited"));
    manager.SaveGCFasClick();
    EXPECT_EQ(ui.boxes().back(), MessageShown("File was saved!\n" + path("edited.gcf"), "Info"));
    // The count goes back to zero after a successful save; the failing saves below must leave it
    // at 1.
    EXPECT_EQ(manager.unsavedReplacements(), 0);

    // The new skin is loaded into a document of its own, so the checks read what reached the disk
    // and compare it with the manager's entries in memory.
    skin::SkinDocument saved;
    ASSERT_EQ(skin::LoadSkin(saved, path("edited.gcf")), skin::LoadResult::Loaded);
    ASSERT_EQ(saved.entries().size(), 3u);
    EXPECT_EQ(saved.entries()[1].width, 40);
    EXPECT_EQ(saved.entries()[1].height, 30);
    // A row of 40 pixels takes 120 bytes and needs no padding, so the BMP has 54 + 30 * 120 = 3654
    // bytes and the record length is 3658.
    EXPECT_EQ(saved.entries()[1].recordLength, replacement.size() + 4);
    EXPECT_EQ(saved.entries()[1].identifier, entry(1).identifier);
    EXPECT_EQ(saved.entries()[1].picture.toRgb32(), skin::Bitmap::decode(replacement).toRgb32());
    // The pictures around it are carried as they were.
    for (int i : {0, 2}) {
        EXPECT_EQ(saved.entries()[size_t(i)].width, entry(i).width);
        EXPECT_EQ(saved.entries()[size_t(i)].picture.toRgb32(), entry(i).picture.toRgb32());
    }
}

// Each save writes the pictures as they are in memory then.
TEST_F(SaveAs, SavingTwiceWritesTheLaterReplacementsToo) {
    open(SkinOfPictures(2));
    // The two uploads use different file names, so each picture has a source file of its own.
    upload(0, Bmp24(5, 5, 3), "first.bmp");
    ui.fileAnswers.push_back(path("one.gcf"));
    manager.SaveGCFasClick();
    upload(1, Bmp24(6, 6, 4), "second.bmp");
    ui.fileAnswers.push_back(path("two.gcf"));
    manager.SaveGCFasClick();
    EXPECT_EQ(ui.failures(), std::vector<Shown>{});

    skin::SkinDocument one;
    skin::SkinDocument two;
    ASSERT_EQ(skin::LoadSkin(one, path("one.gcf")), skin::LoadResult::Loaded);
    ASSERT_EQ(skin::LoadSkin(two, path("two.gcf")), skin::LoadResult::Loaded);
    EXPECT_EQ(one.entries()[0].width, 5);
    EXPECT_EQ(one.entries()[1].width, 3);  // as opened
    // The first replacement is already in one.gcf but must be written again: two.gcf is a whole
    // skin, not just the changes made since the last save.
    EXPECT_EQ(two.entries()[0].width, 5);
    EXPECT_EQ(two.entries()[1].width, 6);
}

// Replacing a picture works in a skin that was not loaded completely, but saving it does not. The
// one box must be the failure, no file may be left under the new name, and the replacement stays
// counted.
TEST_F(SaveAs, FailedSaveKeepsTheReplacementsUnsaved) {
    open(SkinFailingAt(1));  // a skin not loaded completely cannot be written
    upload(0, Bmp24(5, 5));
    forgetShown();
    ui.fileAnswers.push_back(path("copy.gcf"));
    manager.SaveGCFasClick();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].kind, Shown::Failure);
    EXPECT_FALSE(std::filesystem::exists(skin::PathFromUtf8(path("copy.gcf"))));
    EXPECT_EQ(manager.unsavedReplacements(), 1);
}

// Save as copies the pictures it does not hold changed from the skin file,
// which must therefore still be the file opened; one changed on disk since
// the open is refused, though its header region is as opened, and one gone
// fails as its open does. Nothing is written and the replacement stays
// unsaved.
struct ChangedSkinCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(ChangedSkinCase)
    void (*change)(const std::string& opened, const testsupport::BuiltSkin& skin);
    // A function and not a fixed text, because the message for a removed skin contains the opened
    // path, which is known only when the test runs.
    std::string (*failure)(const std::string& opened);
};

class SaveAsChangedSkin : public WindowTest, public ::testing::WithParamInterface<ChangedSkinCase> {};

// The upload makes picture 0 come from memory, while pictures 1 and 2 still have to be copied from
// the skin file. The file is changed after the open and the upload but before the save, so the
// save is the step that has to notice it.
TEST_P(SaveAsChangedSkin, IsRefusedAndWritesNothing) {
    const ChangedSkinCase& c = GetParam();
    const testsupport::BuiltSkin skin = SkinOfPictures(3);
    const std::string opened = open(skin);
    upload(0, Bmp24(5, 5));
    c.change(opened, skin);
    forgetShown();
    ui.fileAnswers.push_back(path("copy.gcf"));
    manager.SaveGCFasClick();
    EXPECT_EQ(ui.boxes(), std::vector<Shown>({FailureShown(c.failure(opened))}));
    EXPECT_FALSE(std::filesystem::exists(skin::PathFromUtf8(path("copy.gcf"))));
    EXPECT_EQ(manager.unsavedReplacements(), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, SaveAsChangedSkin, ::testing::Values(
    ChangedSkinCase{"pixel_of_a_kept_picture",
        [](const std::string& opened, const testsupport::BuiltSkin& skin) {
            std::vector<unsigned char> bytes = skin.bytes;
            // Picture 2 was not replaced, so its bytes are among those the save would copy. XOR
            // with a non-zero value is sure to change the byte, while the file keeps its length;
            // at() throws if the position lies outside the file.
            bytes.at(skin.recordPositions.at(2) + 11 + 54 + 1) ^= 0x5A;
            testsupport::writeFile(opened, bytes);
            const std::filesystem::path file = skin::PathFromUtf8(opened);
            // Moves the modification time two seconds on, so that it differs from the time at the
            // open even if the rewrite falls within the same tick of the file system's clock.
            std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
        },
        [](const std::string&) { return std::string("The skin file has changed since it was opened; it cannot be saved."); }},
    ChangedSkinCase{"removed",
        [](const std::string& opened, const testsupport::BuiltSkin&) {
            // With the file gone there is nothing to compare or copy from, so the expected failure
            // is the one for a file that cannot be opened, with its path.
            std::filesystem::remove(skin::PathFromUtf8(opened));
        },
        [](const std::string& opened) { return "Cannot open file " + opened + "."; }}),
    CaseName<ChangedSkinCase>);
// clang-format on

}  // namespace
}  // namespace windowtest
