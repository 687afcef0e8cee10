#pragma once
// Runs an action that is expected to raise skin::SkinError and hands the
// failure back for inspection. Tests use these instead of their own
// try/catch blocks.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "skin/failure.h"

namespace skin {

// Failure kinds by name in test output, not as raw bytes.
inline void PrintTo(FailureKind kind, std::ostream* out) {
    switch (kind) {
    case FailureKind::Open: *out << "Open"; return;
    case FailureKind::Create: *out << "Create"; return;
    case FailureKind::Read: *out << "Read"; return;
    case FailureKind::Write: *out << "Write"; return;
    case FailureKind::InvalidImage: *out << "InvalidImage"; return;
    case FailureKind::ListIndex: *out << "ListIndex"; return;
    case FailureKind::NotSavable: *out << "NotSavable"; return;
    case FailureKind::TooLarge: *out << "TooLarge"; return;
    case FailureKind::AlreadyLoaded: *out << "AlreadyLoaded"; return;
    case FailureKind::TooManyPictures: *out << "TooManyPictures"; return;
    }
    *out << "FailureKind(" << static_cast<int>(kind) << ")";
}

}  // namespace skin

namespace testsupport {

// The failure the action raised, or nothing when it raised none (which
// fails the test).
template <typename Action>
std::optional<skin::SkinError> captureFailure(Action&& action) {
    try {
        action();
    } catch (const skin::SkinError& e) {
        return e;
    }
    ADD_FAILURE() << "no failure raised";
    return std::nullopt;
}

// The kind of the failure the action raised, or nothing when it raised none.
// Compare it with the expected kind: EXPECT_EQ(failureKindOf(...), kind)
// then fails when nothing was raised, and EXPECT_EQ(..., std::nullopt)
// checks that an action may run through.
template <typename Action>
std::optional<skin::FailureKind> failureKindOf(Action&& action) {
    try {
        action();
    } catch (const skin::SkinError& e) {
        return e.kind();
    }
    return std::nullopt;
}

// The failure the action raised, if it raised one: for comparing two ways
// of doing one thing, which must fail alike or not at all.
template <typename Action>
std::optional<skin::SkinError> failureOf(Action&& action) {
    try {
        action();
    } catch (const skin::SkinError& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace testsupport
