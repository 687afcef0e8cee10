// VerifySkin: each faulty skin reports exactly its findings; sound skins,
// however unusual their layout, report none.

#include <gtest/gtest.h>

#include <limits>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/verify.h"
#include "support/skin_builder.h"
#include "support/verify_fixtures.h"

namespace {

using testsupport::ExpectedFinding;
using testsupport::VerifyFixture;

// Takes the bytes by value so they can be moved into the stream: a const fixture is copied first
// and stays intact, a freshly built skin is handed over without a copy.
std::vector<skin::Finding> verifyBytes(std::vector<unsigned char> bytes) {
    skin::MemoryStream stream(std::move(bytes));
    return skin::VerifySkin(stream);
}

// Keeps the order of the findings and drops their messages, so a comparison with the result
// depends on kind, picture and order, but not on wording.
std::vector<ExpectedFinding> kindsOf(const std::vector<skin::Finding>& findings) {
    std::vector<ExpectedFinding> out;
    for (const auto& f : findings) out.push_back({.kind = f.kind, .picture = f.picture});
    return out;
}

class FaultySkin : public ::testing::TestWithParam<VerifyFixture> {};

TEST_P(FaultySkin, ReportsExactlyItsFindings) {
    const VerifyFixture& fixture = GetParam();
    const auto findings = verifyBytes(fixture.skin);
    // Whole lists are compared: a missing, extra or reordered finding fails. The phrase below is
    // sought in the joined report, so it is not tied to one finding.
    EXPECT_EQ(kindsOf(findings), fixture.findings);
    std::string report;
    for (const auto& f : findings) report += skin::FormatFinding(f) + "\n";
    EXPECT_NE(report.find(fixture.phrase), std::string::npos) << report;
}

// The name becomes part of the test's name, so each fixture needs a unique one made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Verify, FaultySkin, ::testing::ValuesIn(testsupport::faultySkins()),
                         [](const auto& param) { return param.param.name; });

class SoundSkin : public ::testing::TestWithParam<std::pair<std::string, std::vector<unsigned char>>> {};

TEST_P(SoundSkin, ReportsNothing) {
    const auto findings = verifyBytes(GetParam().second);
    // ADD_FAILURE does not end the test, so one run prints every unexpected finding.
    for (const auto& f : findings) ADD_FAILURE() << skin::FormatFinding(f);
}

INSTANTIATE_TEST_SUITE_P(Verify, SoundSkin, ::testing::ValuesIn(testsupport::soundSkins()),
                         [](const auto& param) { return param.param.first; });

TEST(VerifySkin, ReportLinesNameThePictureOrTheSkin) {
    // Picture indexes count from 0 and report names from 1: index 2 prints as Img-3. A finding
    // without a picture is put down to the skin.
    EXPECT_EQ(skin::FormatFinding({.kind = skin::FindingKind::RecordPastEnd, .picture = 2, .message = "x"}),
              "Img-3: x");
    EXPECT_EQ(
        skin::FormatFinding({.kind = skin::FindingKind::TruncatedHeader, .picture = std::nullopt, .message = "y"}),
        "skin: y");
}

// Every picture is checked: a fault in one does not hide the faults after it.
TEST(VerifySkin, CarriesOnPastAFaultyPicture) {
    testsupport::SkinBuilder b;
    testsupport::RecordSpec broken;
    broken.bmp = testsupport::makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24});
    broken.width = 3;
    broken.height = 2;
    // A record's length counts 4 bytes besides its BMP, so 2 is too small even before any picture
    // data.
    broken.lengthField = 2;
    b.addEntry(b.addRecord(std::move(broken)));
    b.addPicture({.width = 4, .height = 4, .bitsPerPixel = 8});
    // Far beyond the end of this small skin. The bad entry still takes index 2, so the next
    // picture is 3; the sound picture at index 1 must yield nothing.
    b.addRawEntry(2000000);
    testsupport::BmpSpec topDown{.width = 2, .height = -3, .bitsPerPixel = 32};
    b.addPicture(topDown);
    const auto findings = verifyBytes(b.build().bytes);
    const std::vector<ExpectedFinding> expected = {{.kind = skin::FindingKind::RecordLengthTooSmall, .picture = 0},
                                                   {.kind = skin::FindingKind::RecordPastEnd, .picture = 2},
                                                   {.kind = skin::FindingKind::TopDownRows, .picture = 3}};
    EXPECT_EQ(kindsOf(findings), expected);
}

// Lengths near 4 GiB are judged against the file size before anything is
// read or allocated.
TEST(VerifySkin, HugeRecordLengthIsReportedNotRead) {
    testsupport::SkinBuilder b;
    testsupport::RecordSpec r;
    r.bmp = testsupport::makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24});
    // The largest 32-bit value, 4294967295: adding any nonzero offset to it in 32 bits would wrap
    // round to a small number and seem to fit.
    r.lengthField = std::numeric_limits<uint32_t>::max();
    b.addEntry(b.addRecord(std::move(r)));
    const auto findings = verifyBytes(b.build().bytes);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, skin::FindingKind::RecordPastEnd);
    EXPECT_NE(findings[0].message.find("of length 4294967295"), std::string::npos) << findings[0].message;
}

// A picture count of 65535 with a directory of that size: every entry is
// checked, one record at a time.
TEST(VerifySkin, LargestDirectoryIsWalkedWhole) {
    testsupport::SkinBuilder b;
    // All entries point to this one sound record, which keeps the skin small despite its full
    // directory.
    const size_t shared = b.addRecord([] {
        testsupport::RecordSpec r;
        r.bmp = testsupport::makeBmp({.width = 1, .height = 1, .bitsPerPixel = 24});
        r.width = r.height = 1;
        return r;
    }());
    for (int i = 0; i < 65535; ++i) b.addEntry(shared);
    const auto findings = verifyBytes(b.build().bytes);
    // Exactly one finding for the whole skin: neither the shared record nor its repeated use may
    // add one per entry.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, skin::FindingKind::TooManyPictures);
}

}  // namespace
