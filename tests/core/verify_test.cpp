// VerifySkin: each faulty skin reports exactly its findings; sound skins,
// however unusual their layout, report none.

#include <gtest/gtest.h>

#include <limits>

#include "support/skin_builder.h"
#include "support/verify_fixtures.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/verify.h"

namespace {

using testsupport::ExpectedFinding;
using testsupport::VerifyFixture;

std::vector<skin::Finding> verifyBytes(std::vector<unsigned char> bytes) {
    skin::MemoryStream stream(std::move(bytes));
    return skin::VerifySkin(stream);
}

std::vector<ExpectedFinding> kindsOf(const std::vector<skin::Finding>& findings) {
    std::vector<ExpectedFinding> out;
    for (const auto& f : findings) out.push_back({f.kind, f.picture});
    return out;
}

class FaultySkin : public ::testing::TestWithParam<VerifyFixture> {};

TEST_P(FaultySkin, ReportsExactlyItsFindings) {
    const VerifyFixture& fixture = GetParam();
    const auto findings = verifyBytes(fixture.skin);
    EXPECT_EQ(kindsOf(findings), fixture.findings);
    std::string report;
    for (const auto& f : findings) report += skin::FormatFinding(f) + "\n";
    EXPECT_NE(report.find(fixture.phrase), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Verify, FaultySkin, ::testing::ValuesIn(testsupport::faultySkins()),
                         [](const auto& param) { return param.param.name; });

class SoundSkin : public ::testing::TestWithParam<std::pair<std::string, std::vector<unsigned char>>> {};

TEST_P(SoundSkin, ReportsNothing) {
    const auto findings = verifyBytes(GetParam().second);
    for (const auto& f : findings) ADD_FAILURE() << skin::FormatFinding(f);
}

INSTANTIATE_TEST_SUITE_P(Verify, SoundSkin, ::testing::ValuesIn(testsupport::soundSkins()),
                         [](const auto& param) { return param.param.first; });

TEST(VerifySkin, ReportLinesNameThePictureOrTheSkin) {
    EXPECT_EQ(skin::FormatFinding({skin::FindingKind::RecordPastEnd, 2, "x"}), "Img-3: x");
    EXPECT_EQ(skin::FormatFinding({skin::FindingKind::TruncatedHeader, std::nullopt, "y"}), "skin: y");
}

// Every picture is checked: a fault in one does not hide the faults after it.
TEST(VerifySkin, CarriesOnPastAFaultyPicture) {
    testsupport::SkinBuilder b;
    testsupport::RecordSpec broken;
    broken.bmp = testsupport::makeBmp({3, 2, 24});
    broken.width = 3;
    broken.height = 2;
    broken.lengthField = 2;
    b.addEntry(b.addRecord(std::move(broken)));
    b.addPicture({4, 4, 8});
    b.addRawEntry(2000000);
    testsupport::BmpSpec topDown{2, -3, 32};
    b.addPicture(topDown);
    const auto findings = verifyBytes(b.build().bytes);
    const std::vector<ExpectedFinding> expected = {{skin::FindingKind::RecordLengthTooSmall, 0},
                                                   {skin::FindingKind::RecordPastEnd, 2},
                                                   {skin::FindingKind::TopDownRows, 3}};
    EXPECT_EQ(kindsOf(findings), expected);
}

// Lengths near 4 GiB are judged against the file size before anything is
// read or allocated.
TEST(VerifySkin, HugeRecordLengthIsReportedNotRead) {
    testsupport::SkinBuilder b;
    testsupport::RecordSpec r;
    r.bmp = testsupport::makeBmp({3, 2, 24});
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
    const size_t shared = b.addRecord([] {
        testsupport::RecordSpec r;
        r.bmp = testsupport::makeBmp({1, 1, 24});
        r.width = r.height = 1;
        return r;
    }());
    for (int i = 0; i < 65535; ++i) b.addEntry(shared);
    const auto findings = verifyBytes(b.build().bytes);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, skin::FindingKind::TooManyPictures);
}

}  // namespace
