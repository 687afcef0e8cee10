// The edit history: each step takes back and makes again exactly the pictures
// it changed, and the document counts as unsaved only the pictures whose
// stored bytes differ from what the last save wrote (or the opened file).

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/edit_history.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using testsupport::BmpSpec;
using Bytes = std::vector<unsigned char>;

// The three pictures of the skin, and two others to replace them with.
const BmpSpec kOpened[] = {{.width = 3, .height = 2, .seed = 1},
                           {.width = 4, .height = 2, .bitsPerPixel = 8, .seed = 2},
                           {.width = 2, .height = 5, .seed = 3}};
// At 6 by 6 this matches none of the three opened sizes, so it changes dimensions as well as
// bytes. Picture B differs from entry 0 just by its seed, so comparing sizes alone would miss that
// replacement.
const Bytes kPictureA = testsupport::makeBmp({.width = 6, .height = 6, .seed = 40});
const Bytes kPictureB = testsupport::makeBmp({.width = 3, .height = 2, .seed = 41});  // the size of entry 0

// Each test starts from a freshly loaded skin and an empty history; run() drives both through a
// script and state() reads the document back as one short name per entry.
class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::SkinBuilder builder;
        for (const BmpSpec& spec : kOpened) builder.addPicture(spec);
        source = builder.build().writeTo(dir.file("night.gcf"));
        ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
        // Copied before the first step, so state() has a record of the opened entries that no
        // later edit of the document touches.
        opened = doc.entries();
    }

    // Runs a history of steps: "a0" replaces entry 0 by picture A as one
    // step, "a0+b2" replaces two entries in one step, "o1" replaces entry 1
    // by a file of its opened bytes, "r1" reverts entry 1 as a step; "undo",
    // "redo" and "save" as they say.
    void run(const std::string& script) {
        std::istringstream steps(script);
        // Numbers the outputs within one call: saved1.gcf, then saved2.gcf. The source stays
        // night.gcf, so a save does not switch the file that later saves read from.
        int saves = 0;
        for (std::string step; steps >> step;) {
            if (step == "undo") {
                // A fatal assertion returns from run() alone; the calling test still goes on to
                // its own checks.
                ASSERT_TRUE(history.canUndo()) << script;
                history.undo(doc);
            } else if (step == "redo") {
                ASSERT_TRUE(history.canRedo()) << script;
                history.redo(doc);
            } else if (step == "save") {
                skin::WriteSkin(doc, source, dir.file("saved" + std::to_string(++saves) + ".gcf"));
            } else {
                // The whole word is worked through inside one record() call, which makes "a0+b2" a
                // single step that one undo takes back. Written "a0 b2" it would be two steps.
                history.record(doc, [&] {
                    std::istringstream parts(step);
                    for (std::string part; std::getline(parts, part, '+');) {
                        // Reads one digit, so scripts can address entries 0 to 9: in "b2", '2'
                        // less '0' gives index 2.
                        const size_t index = static_cast<size_t>(part[1] - '0');
                        if (part[0] == 'r') skin::RevertPicture(doc, index);
                        else skin::ReplacePicture(doc, index, pictureOf(part[0], index));
                    }
                });
            }
        }
    }

    // Any letter other than a or b builds the opened picture afresh from its spec. The o* name
    // relies on makeBmp giving equal bytes for an equal spec.
    static Bytes pictureOf(char name, size_t index) {
        if (name == 'a') return kPictureA;
        if (name == 'b') return kPictureB;
        return testsupport::makeBmp(kOpened[index]);
    }

    // Each entry as "o" (the opened entry, every field), "a" or "b" (that
    // picture, with its dimensions and the file's length, marked replaced),
    // or "o*" (the opened bytes from a file of their own, marked replaced).
    std::vector<std::string> state() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < doc.entries().size(); ++i) {
            const skin::PictureEntry& now = doc.entry(i);
            std::string name = "?";
            // The replaced flag is what separates o from o*: a picture put back from a file of the
            // opened bytes still carries it, whereas undoing the first replacement or reverting
            // must bring the entry back with the flag cleared.
            if (now.picture.layout() == opened[i].picture.layout() && now.recordLength == opened[i].recordLength &&
                now.width == opened[i].width && now.height == opened[i].height && !now.replaced)
                name = "o";
            for (const char candidate : {'a', 'b', 'o'}) {
                const Bytes bytes = pictureOf(candidate, i);
                const skin::Bitmap picture = skin::Bitmap::decode(bytes);
                // The first match wins, and an entry that fits no candidate keeps its question
                // mark and fails the comparison. The record length counts four bytes beyond the
                // BMP file, hence the 4 added.
                if (name == "?" && now.replaced && now.picture.sameBytes(picture) && now.width == picture.width() &&
                    now.height == picture.height() && now.recordLength == bytes.size() + 4)
                    name = candidate == 'o' ? "o*" : std::string(1, candidate);
            }
            names.push_back(name);
        }
        return names;
    }

    testsupport::TempDir dir;
    std::string source;
    skin::SkinDocument doc;
    std::vector<skin::PictureEntry> opened;
    skin::EditHistory history;
};

struct HistoryCase {
    const char* name;
    std::string script;
    std::vector<std::string> state;
    // Measured against the last save: after "a0 save undo" the saved file holds picture A and the
    // document the opened one, so this is 1 although nothing differs from the opened skin.
    size_t unsaved;
    size_t undo;  // steps left to undo and to redo
    size_t redo;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of the struct.
void PrintTo(const HistoryCase& c, std::ostream* out) { *out << c.name; }

class Histories : public EditHistoryTest, public ::testing::WithParamInterface<HistoryCase> {};

// Example: "a0 b0 a1 undo undo" records three steps and takes back a1, then b0. Entry 0 holds
// picture A again, one picture is unsaved, one step is left to undo and two to redo.
TEST_P(Histories, PicturesAndUnsavedCountFollowTheSteps) {
    const HistoryCase& c = GetParam();
    run(c.script);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(doc.unsavedReplacements(), c.unsaved);
    EXPECT_EQ(doc.saved(), c.unsaved == 0);
    EXPECT_EQ(history.undoCount(), c.undo);
    EXPECT_EQ(history.redoCount(), c.redo);
    // An o* entry must count as unchanged despite its replaced flag, because its bytes equal those
    // opened. Saving does not alter this answer: after "a0 save" entry 0 is still changed since
    // opening.
    for (size_t i = 0; i < doc.entries().size(); ++i)
        EXPECT_EQ(doc.changedSinceOpened(i), c.state[i] != "o" && c.state[i] != "o*") << "entry " << i;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EditHistory, Histories, ::testing::Values(
    HistoryCase{"one_step", "a0", {"a", "o", "o"}, 1, 1, 0},
    HistoryCase{"undone", "a0 undo", {"o", "o", "o"}, 0, 0, 1},
    HistoryCase{"redone", "a0 undo redo", {"a", "o", "o"}, 1, 1, 0},
    HistoryCase{"two_pictures_one_step", "a0+b2", {"a", "o", "b"}, 2, 1, 0},
    HistoryCase{"one_step_undone_whole", "a1 a0+b2 undo", {"o", "a", "o"}, 1, 1, 1},
    HistoryCase{"steps_undone_in_turn", "a0 b0 a1 undo undo", {"a", "o", "o"}, 1, 1, 2},
    HistoryCase{"every_step_undone_and_redone", "a0 b0 a1 undo undo undo redo redo redo", {"b", "a", "o"}, 2, 3, 0},
    HistoryCase{"new_step_drops_the_undone", "a0 b1 undo undo b2", {"o", "o", "b"}, 1, 1, 0},
    HistoryCase{"saved", "a0 save", {"a", "o", "o"}, 0, 1, 0},
    HistoryCase{"saved_then_undone", "a0 save undo", {"o", "o", "o"}, 1, 0, 1},
    HistoryCase{"saved_undone_redone", "a0 save undo redo", {"a", "o", "o"}, 0, 1, 0},
    HistoryCase{"undone_then_saved", "a0 a1 undo save", {"a", "o", "o"}, 0, 1, 1},
    HistoryCase{"same_bytes_as_opened", "a0 o0", {"o*", "o", "o"}, 0, 2, 0},
    HistoryCase{"same_bytes_as_saved", "b0 save a0 b0", {"b", "o", "o"}, 0, 3, 0},
    HistoryCase{"other_bytes_of_the_same_size", "b0", {"b", "o", "o"}, 1, 1, 0},
    HistoryCase{"reverted", "a0 a1 r0", {"o", "a", "o"}, 1, 3, 0},
    HistoryCase{"revert_undone", "a0 r0 undo", {"a", "o", "o"}, 1, 1, 1},
    HistoryCase{"reverted_after_a_save", "a0 save r0", {"o", "o", "o"}, 1, 2, 0},
    HistoryCase{"revert_of_an_unchanged_picture_is_no_step", "a0 undo r1", {"o", "o", "o"}, 0, 0, 1}),
    [](const testing::TestParamInfo<HistoryCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST_F(EditHistoryTest, StepThatFailsPartWayKeepsWhatItChangedAsAStep) {
    // Leaves one undone step behind, so that the redo count of 0 further down shows it was
    // dropped.
    run("b1 undo");
    const auto failure = testsupport::captureFailure([&] {
        history.record(doc, [&] {
            skin::ReplacePicture(doc, 0, kPictureA);
            // Three bytes are no BMP, so this throws after entry 0 has already changed; record()
            // has to keep that change as a step and still let the failure through.
            skin::ReplacePicture(doc, 2, Bytes{'n', 'o', 't'});
        });
    });
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->what(), "Bitmap image is not valid");
    EXPECT_EQ(state(), (std::vector<std::string>{"a", "o", "o"}));
    ASSERT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.redoCount(), 0u);  // a change was made: the step undone is gone
    ASSERT_EQ(history.lastDone().changes.size(), 1u);
    EXPECT_EQ(history.lastDone().changes[0].index, 0u);
    history.undo(doc);
    EXPECT_EQ(state(), (std::vector<std::string>{"o", "o", "o"}));
    EXPECT_TRUE(doc.saved());
}

TEST_F(EditHistoryTest, StepThatChangesNothingKeepsTheStepsToRedo) {
    // Leaves a0 waiting to be redone. A failing step and an empty one follow, and neither may drop
    // it because neither changed a picture.
    run("a0 undo");
    const auto failure =
        testsupport::captureFailure([&] { history.record(doc, [&] { skin::ReplacePicture(doc, 1, Bytes{'x'}); }); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(history.record(doc, [] {}), nullptr);
    EXPECT_EQ(history.undoCount(), 0u);
    ASSERT_TRUE(history.canRedo());
    history.redo(doc);
    EXPECT_EQ(state(), (std::vector<std::string>{"a", "o", "o"}));
}

TEST_F(EditHistoryTest, StepNamesEachPictureAsItWasBeforeAndAfter) {
    // Makes picture A the state of entry 2 before the recorded step, so that "before" can be told
    // from "as opened".
    run("a2");
    const skin::EditStep* step = history.record(doc, [&] {
        skin::ReplacePicture(doc, 2, kPictureB);
        skin::ReplacePicture(doc, 0, kPictureB);
    });
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->changes.size(), 2u);
    EXPECT_EQ(step->changes[0].index, 0u);  // by index, whatever the order of the changes
    EXPECT_EQ(step->changes[0].before.picture.layout(), opened[0].picture.layout());
    EXPECT_EQ(step->changes[1].index, 2u);
    EXPECT_TRUE(step->changes[1].before.picture.sameBytes(skin::Bitmap::decode(kPictureA)));
    EXPECT_TRUE(step->changes[1].after.picture.sameBytes(skin::Bitmap::decode(kPictureB)));
    EXPECT_EQ(step->changes[1].after.picture.layout(), doc.entry(2).picture.layout());
}

TEST_F(EditHistoryTest, NothingToUndoOrRedoIsRefused) {
    EXPECT_THROW(history.undo(doc), std::logic_error);
    EXPECT_THROW(history.redo(doc), std::logic_error);
}

TEST_F(EditHistoryTest, OpenedEntryStaysWhateverTheSteps) {
    // The save between the replacements shows that saving does not move the opened entry: entry 1
    // is still reported as it was loaded.
    run("a1 b1 save a1");
    EXPECT_EQ(doc.openedEntry(1).picture.layout(), opened[1].picture.layout());
    EXPECT_EQ(doc.openedEntry(1).recordLength, opened[1].recordLength);
    EXPECT_EQ(doc.openedEntry(0).picture.layout(), opened[0].picture.layout());  // never changed
    // The skin has three entries, so 3 is the first index past the end.
    const auto outOfRange = testsupport::captureFailure([&] { doc.openedEntry(3); });
    ASSERT_TRUE(outOfRange);
    EXPECT_STREQ(outOfRange->what(), "List index out of bounds (3)");
}

}  // namespace
