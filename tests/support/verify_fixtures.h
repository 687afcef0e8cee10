#pragma once
// Skins that each carry one structural fault, with the findings VerifySkin
// must report for them. Shared by the core tests of VerifySkin and the
// end-to-end tests of gcftool verify.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "skin/verify.h"

namespace testsupport {

struct ExpectedFinding {
    skin::FindingKind kind;
    std::optional<size_t> picture;
    bool operator==(const ExpectedFinding&) const = default;
};
// For readable test failures: "kind 6 at Img-1".
std::ostream& operator<<(std::ostream& out, const ExpectedFinding& f);

struct VerifyFixture {
    std::string name;  // a test name: letters, digits and underscores
    std::vector<unsigned char> skin;
    std::vector<ExpectedFinding> findings;  // in the order reported
    std::string phrase;                     // words one of the report lines holds
};

// One fixture per kind of finding (some kinds more than once).
std::vector<VerifyFixture> faultySkins();
// Sound skins, built in unusual but valid ways: VerifySkin finds nothing.
std::vector<std::pair<std::string, std::vector<unsigned char>>> soundSkins();

}  // namespace testsupport
