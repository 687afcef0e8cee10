// The window's one exception boundary and the failure box's full-stop rule.
#include <gtest/gtest.h>

#include <stdexcept>

#include "case_name.h"
#include "skin/failure.h"
#include "support/scripted_dialogs.h"
#include "window/failure_display.h"

namespace windowtest {
namespace {

using testsupport::FailureShown;
using testsupport::ScriptedDialogs;
using testsupport::Shown;

// One message and the text the failure box should show for it.
struct FullStopCase {
    const char* name;
    WINDOWTEST_PRINTS_NAME(FullStopCase)
    const char* message;
    const char* shown;
};

class WithFullStopTest : public ::testing::TestWithParam<FullStopCase> {};

// The last character decides. The full stop is 0x2E, so '/' (0x2F) gets one added and '-' (0x2D)
// does not; an empty message stays empty. The Cyrillic case ends in a UTF-8 byte above 0x7F, which
// would sort below the full stop if bytes were compared as signed values.
TEST_P(WithFullStopTest, AppendsAFullStopAfterACharacterThatSortsAfterIt) {
    EXPECT_EQ(window::WithFullStop(GetParam().message), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, WithFullStopTest, ::testing::Values(
    FullStopCase{"letter", "Stream read error", "Stream read error."},
    FullStopCase{"digit", "Cannot open file img7", "Cannot open file img7."},
    FullStopCase{"slash_just_above_the_full_stop", "Cannot create file /tmp/", "Cannot create file /tmp/."},
    FullStopCase{"colon", "Reason:", "Reason:."},
    FullStopCase{"tilde", "~", "~."},
    FullStopCase{"cyrillic_letter", "\u041e\u0448\u0438\u0431\u043a\u0430", "\u041e\u0448\u0438\u0431\u043a\u0430."},
    FullStopCase{"empty", "", ""},
    FullStopCase{"full_stop", "Done.", "Done."},
    FullStopCase{"exclamation_mark", "Failed!", "Failed!"},
    FullStopCase{"closing_parenthesis", "List index out of bounds (-1)", "List index out of bounds (-1)"},
    FullStopCase{"blank", "Trailing ", "Trailing "},
    FullStopCase{"hyphen_just_below_the_full_stop", "dash-", "dash-"},
    FullStopCase{"comma", "a, b,", "a, b,"},
    FullStopCase{"line_break", "two lines\n", "two lines\n"}),
    CaseName<FullStopCase>);
// clang-format on

TEST(GuardedTest, ShowsWhatEscapesTheCommandAndStopsItThere) {
    // Records the boxes instead of showing them, so all five failures can be compared in order at
    // the end.
    ScriptedDialogs ui;
    bool ranOn = false;
    // The flag is set after the throw: it stays false because the exception leaves the command at
    // once, and Guarded does not resume it.
    window::Guarded(ui, [&] {
        throw skin::readError();
        ranOn = true;
    });
    window::Guarded(ui, [] { throw std::runtime_error("Out of memory"); });
    // An int carries no message, so this one ends in the general text "Unexpected failure."
    window::Guarded(ui, [] { throw 42; });
    // Ends in ')', 0x29, which sorts below the full stop, so none is added.
    window::Guarded(ui, [] { throw skin::listIndexOutOfBounds(-1); });
    // The window shows the text as it stands; the reason beside it is gcftool's.
    window::Guarded(ui, [] { throw skin::cannotOpen("night", "it is a folder"); });
    EXPECT_FALSE(ranOn);
    const std::vector<Shown> expected = {
        FailureShown("Stream read error."), FailureShown("Out of memory."), FailureShown("Unexpected failure."),
        FailureShown("List index out of bounds (-1)"), FailureShown("Cannot open file night.")};
    EXPECT_EQ(ui.shown, expected);
}

TEST(GuardedTest, ShowsNothingWhenTheCommandSucceeds) {
    ScriptedDialogs ui;
    // A counter and not a flag, so that running the command twice would fail as well.
    int runs = 0;
    window::Guarded(ui, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
}  // namespace windowtest
