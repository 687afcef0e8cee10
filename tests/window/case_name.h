#pragma once
// Tables of cases: each case carries a name, which names the test and stands
// for the case in failure messages (instead of its bytes).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace windowtest {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace windowtest

// Inside a case struct with a `name` member.
#define WINDOWTEST_PRINTS_NAME(Case) \
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
