// gcftool verify end to end, and the sample skin under every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "run_gcftool.h"
#include "support/test_support.h"
#include "support/verify_fixtures.h"

namespace {

using clitest::runGcftool;

class GcftoolVerifyFaulty : public ::testing::TestWithParam<testsupport::VerifyFixture> {};

// Runs verify on a skin with known findings. Exit code 1 with an empty stderr is the expected
// outcome here: findings are the command's result and go to stdout, while stderr has to stay
// silent.
TEST_P(GcftoolVerifyFaulty, PrintsOneLinePerFindingAndExits1) {
    const auto& fixture = GetParam();
    testsupport::TempDir dir;
    const std::string path = dir.file("faulty.gcf");
    testsupport::writeFile(path, fixture.skin);

    auto outcome = runGcftool({"verify", path});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // Counting newlines ties the output to the fixture: two findings need exactly two lines, the
    // last one ended as well. A finding whose text broke over two lines would fail here.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), long(fixture.findings.size())) << outcome.out;
    EXPECT_NE(outcome.out.find(fixture.phrase), std::string::npos) << outcome.out;
    // The fixture counts pictures from 0 and the output from 1, so picture 0 is looked for as
    // "Img-1: ". A finding without a picture concerns the skin as a whole. The call to front()
    // needs at least one finding in each fixture.
    const std::string firstSubject = fixture.findings.front().picture
                                         ? "Img-" + std::to_string(*fixture.findings.front().picture + 1) + ": "
                                         : "skin: ";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // starts-with check. Only the first finding's subject is compared, so the order of the
    // fixture's list matters there.
    EXPECT_EQ(outcome.out.rfind(firstSubject, 0), 0u) << outcome.out;
    // Read-only: the file is as it was.
    EXPECT_EQ(testsupport::readFile(path), fixture.skin);
}

INSTANTIATE_TEST_SUITE_P(Gcftool, GcftoolVerifyFaulty, ::testing::ValuesIn(testsupport::faultySkins()),
                         [](const auto& param) { return param.param.name; });

// The pair holds the case's name, used as the test's suffix, and the bytes of the skin.
class GcftoolVerifySound : public ::testing::TestWithParam<std::pair<std::string, std::vector<unsigned char>>> {};

TEST_P(GcftoolVerifySound, PrintsOkAndExits0) {
    testsupport::TempDir dir;
    const std::string path = dir.file("sound.gcf");
    testsupport::writeFile(path, GetParam().second);
    auto outcome = runGcftool({"verify", path});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out, "OK\n");
}

INSTANTIATE_TEST_SUITE_P(Gcftool, GcftoolVerifySound, ::testing::ValuesIn(testsupport::soundSkins()),
                         [](const auto& param) { return param.param.first; });

// The shipped sample: sound, loadable, and in every stored format.
TEST(SampleSkin, IsSoundAndLoads) {
    auto verify = runGcftool({"verify", ZORM_SAMPLE_SKIN});
    EXPECT_EQ(verify.exitCode, 0);
    EXPECT_EQ(verify.out, "OK\n");

    auto info = runGcftool({"info", ZORM_SAMPLE_SKIN, "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto json = nlohmann::json::parse(info.out);
    // The limit is 1 MiB, 1048576 bytes, and the size must stay below it.
    EXPECT_LT(json.at("size").get<uint64_t>(), uint64_t{1} << 20);
    EXPECT_GT(json.at("objects").get<int>(), 0);
    const auto& entries = json.at("entries");
    // An assertion rather than an expectation, because entries[0] is read next. Six is also the
    // least that can hold the six pixel formats looked for in the next test.
    ASSERT_GE(entries.size(), 6u);
    EXPECT_EQ(entries[0].at("width"), 800);
    EXPECT_EQ(entries[0].at("height"), 480);
    std::vector<std::string> ids;
    for (const auto& e : entries) ids.push_back(e.at("id"));
    std::sort(ids.begin(), ids.end());
    // Sorting has brought equal identifiers next to each other, which is the only place
    // adjacent_find looks.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "identifiers repeat";
}

TEST(SampleSkin, HoldsEveryStoredPixelFormat) {
    testsupport::TempDir dir;
    auto outcome = runGcftool({"extract", ZORM_SAMPLE_SKIN, dir.file("sample")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::vector<std::pair<int, int>> formats;  // bits per pixel, compression
    for (const auto& file : std::filesystem::directory_iterator(dir.file("sample"))) {
        const auto bmp = testsupport::readFile(file.path().string());
        // The compression field ends at byte 34, so a shorter file could not be read below.
        ASSERT_GE(bmp.size(), 34u);
        // The depth is a little-endian 16-bit number at offset 28. Of the 32-bit compression field
        // at 30 only the low byte is read, which is enough to tell 0 from 3.
        formats.emplace_back(bmp[28] | bmp[29] << 8, bmp[30]);
    }
    std::sort(formats.begin(), formats.end());
    for (std::pair<int, int> wanted : {std::pair{1, 0}, {4, 0}, {8, 0}, {16, 3}, {24, 0}, {32, 0}})
        EXPECT_TRUE(std::binary_search(formats.begin(), formats.end(), wanted))
            << wanted.first << " bits, compression " << wanted.second;
}

}  // namespace
