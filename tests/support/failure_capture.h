#pragma once
// Runs an action that is expected to raise skin::SkinError and hands the
// failure back for inspection.

#include <gtest/gtest.h>

#include <optional>

#include "skin/failure.h"

namespace testsupport {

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

}  // namespace testsupport
