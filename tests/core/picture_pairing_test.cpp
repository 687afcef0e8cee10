// Which picture of one skin goes with which of another: by position, and by
// identifier with its fallbacks for identifiers that are missing or repeated.

#include "skin/picture_pairing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/skin_builder.h"

using namespace skin;

namespace {

constexpr std::optional<size_t> kNone = std::nullopt;

struct Expected {
    std::optional<size_t> a;
    std::optional<size_t> b;
    Pairing pairedBy;
};

struct PairingCase {
    const char* name;
    std::vector<int> idsA;  // each picture's identifier, as a small number
    std::vector<int> idsB;
    Pairing pairing;
    std::vector<Expected> pairs;
};

void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.name; }

std::vector<PictureEntry> entries(const std::vector<int>& ids) {
    std::vector<PictureEntry> out(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) out[i].identifier = testsupport::testId(static_cast<size_t>(ids[i]));
    return out;
}

class PairPicturesTest : public testing::TestWithParam<PairingCase> {};

TEST_P(PairPicturesTest, PairsAsTheRuleSays) {
    const PairingCase& c = GetParam();
    const std::vector<PicturePair> pairs = PairPictures(entries(c.idsA), entries(c.idsB), c.pairing);
    ASSERT_EQ(pairs.size(), c.pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        EXPECT_EQ(pairs[i].a, c.pairs[i].a);
        EXPECT_EQ(pairs[i].b, c.pairs[i].b);
        EXPECT_EQ(PairingName(pairs[i].pairedBy), std::string(PairingName(c.pairs[i].pairedBy)));
    }
}

constexpr Pairing kPos = Pairing::Position;
constexpr Pairing kId = Pairing::Identifier;

INSTANTIATE_TEST_SUITE_P(
    Rules, PairPicturesTest,
    testing::Values(
        PairingCase{"PositionFirstLonger", {1, 2, 3}, {3, 2}, kPos, {{0, 0, kPos}, {1, 1, kPos}, {2, kNone, kPos}}},
        PairingCase{"PositionSecondLonger", {1}, {1, 2}, kPos, {{0, 0, kPos}, {kNone, 1, kPos}}},
        PairingCase{"IdentifierReordered", {1, 2, 3}, {3, 1, 2}, kId, {{0, 1, kId}, {1, 2, kId}, {2, 0, kId}}},
        // An identifier found in one skin only leaves its picture alone,
        // even where the other skin has an unpaired picture at its place.
        PairingCase{"IdentifierInOneSkinOnly", {1, 2}, {2, 4}, kId, {{0, kNone, kId}, {1, 0, kId}, {kNone, 1, kId}}},
        // 5 is repeated: its pictures pair by position with pictures whose
        // identifier is not unique either.
        PairingCase{"RepeatedIdentifier",
                    {1, 5, 5, 2},
                    {5, 2, 5},
                    kId,
                    {{0, kNone, kId}, {1, kNone, kPos}, {2, 2, kPos}, {3, 1, kId}, {kNone, 0, kPos}}},
        PairingCase{"RepeatedInOneSkinOnly", {7, 7}, {7, 8}, kId, {{0, 0, kPos}, {1, kNone, kPos}, {kNone, 1, kId}}}),
    [](const testing::TestParamInfo<PairingCase>& p) { return std::string(p.param.name); });

}  // namespace
