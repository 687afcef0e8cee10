// Walking a skin without keeping its pictures (ScanSkin, ScanAndExtract) must
// follow the load exactly: the same results and failures, the same entries,
// and the pictures the load fills are the ones a damaged skin still gives.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/record_scan.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "support/failing_stream.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BmpSpec;
using testsupport::makeBmp;
using Bytes = std::vector<unsigned char>;

// The stored BMP of an entry, taken from the built bytes by the format's arithmetic.
Bytes storedBmp(const testsupport::BuiltSkin& built, const skin::PictureEntry& entry) {
    const uint64_t at = skin::RecordPosition(built.dataStart, entry.recordOffset) + skin::kRecordHeaderSize;
    const uint64_t length = entry.recordLength - skin::kRecordDimensionsSize;
    return Bytes(built.bytes.begin() + static_cast<long>(at), built.bytes.begin() + static_cast<long>(at + length));
}

// Three pictures, the third listing the first's record again, with a fourth
// record that the case damages. Pictures after the damaged one never load.
testsupport::BuiltSkin damagedSkin(const std::function<void(testsupport::SkinBuilder&)>& damage) {
    testsupport::SkinBuilder b;
    b.objects(1);
    // Trailing bytes after the rows: normalisation rewrites the size fields
    // of the copy it decodes, never the stored image.
    const size_t first =
        b.addRecord({.bmp = makeBmp({.width = 3, .height = 2, .extraBytes = 2, .seed = 1}), .width = 3, .height = 2});
    b.addEntry(first);
    b.addPicture(BmpSpec{.width = 5, .height = 4, .bitsPerPixel = 8, .seed = 2});
    b.addEntry(first);
    damage(b);
    b.addPicture(BmpSpec{.width = 2, .height = 2, .bitsPerPixel = 32, .seed = 4});
    return b.build();
}

struct ScanCase {
    std::string name;
    std::function<void(testsupport::SkinBuilder&)> damage;
    std::optional<skin::FailureKind> failure;  // none: the skin loads
};

const ScanCase kCases[] = {
    {.name = "sound", .damage = [](testsupport::SkinBuilder&) {}, .failure = std::nullopt},
    {.name = "record_runs_past_the_end",
     .damage =
         [](testsupport::SkinBuilder& b) {
             b.addEntry(b.addRecord({.bmp = makeBmp({}), .width = 2, .height = 2, .lengthField = 0x00FFFFFF}));
         },
     .failure = skin::FailureKind::Read},
    {.name = "length_below_4",
     .damage =
         [](testsupport::SkinBuilder& b) {
             b.addEntry(b.addRecord({.bmp = makeBmp({}), .width = 2, .height = 2, .lengthField = 3}));
         },
     .failure = skin::FailureKind::Read},
    {.name = "not_a_bmp",
     .damage =
         [](testsupport::SkinBuilder& b) {
             // Pixel offset 0: passed on as stored, then refused by the decoder.
             Bytes notBmp(20, 0);
             notBmp[0] = 'B', notBmp[1] = 'X';
             b.addEntry(b.addRecord({.bmp = notBmp, .width = 1, .height = 1}));
         },
     .failure = skin::FailureKind::InvalidImage},
    {.name = "rows_missing",
     .damage =
         [](testsupport::SkinBuilder& b) {
             b.addPicture(BmpSpec{.width = 4, .height = 4, .missingBytes = 5, .seed = 3});
         },
     .failure = skin::FailureKind::Read},
    {.name = "record_offset_past_the_end",
     .damage = [](testsupport::SkinBuilder& b) { b.addRawEntry(0x7FFFFFF0); },
     .failure = skin::FailureKind::Read},
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class ScanFollowsLoad : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanFollowsLoad, SameResultSameEntriesAndTheStoredBytesOfEachWholePicture) {
    testsupport::TempDir dir;
    const testsupport::BuiltSkin built = damagedSkin(GetParam().damage);
    const std::string path = built.writeTo(dir.file("night.gcf"));

    skin::SkinDocument doc;
    skin::SkinScan scan;
    std::vector<skin::ScannedRecord> visited;
    std::vector<Bytes> visitedBytes;
    const skin::RecordVisitor visit = [&](const skin::ScannedRecord& r) {
        visited.push_back(r);
        visitedBytes.push_back(r.bmp ? Bytes(r.bmp, r.bmp + r.bmpLength) : Bytes{});
    };
    if (GetParam().failure) {
        const auto loadFailure = testsupport::captureFailure([&] { skin::LoadSkin(doc, path); });
        const auto scanFailure =
            testsupport::captureFailure([&] { skin::ScanSkin(scan, path, skin::silentObserver(), visit); });
        ASSERT_TRUE(loadFailure && scanFailure);
        EXPECT_EQ(loadFailure->kind(), *GetParam().failure);
        EXPECT_EQ(scanFailure->kind(), loadFailure->kind());
        EXPECT_STREQ(scanFailure->what(), loadFailure->what());
        EXPECT_EQ(scan.state, skin::LoadState::Failed);
        // The failing entry is listed last; the ones before it are whole.
        EXPECT_EQ(scan.complete + 1, scan.entries.size());
    } else {
        ASSERT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded);
        ASSERT_EQ(skin::ScanSkin(scan, path, skin::silentObserver(), visit), skin::LoadResult::Loaded);
        EXPECT_EQ(scan.state, skin::LoadState::Loaded);
        EXPECT_EQ(scan.complete, scan.entries.size());
    }
    EXPECT_EQ(scan.size, built.bytes.size());
    EXPECT_TRUE(scan.headerRead);
    EXPECT_EQ(scan.head.pictureCount, doc.head().pictureCount);
    EXPECT_EQ(scan.head.dataStart, doc.head().dataStart);
    EXPECT_EQ(scan.head.objectCount, doc.head().objectCount);
    ASSERT_EQ(scan.entries.size(), doc.entries().size());
    for (size_t i = 0; i < scan.entries.size(); ++i) {
        SCOPED_TRACE(i);
        const skin::PictureEntry& s = scan.entries[i];
        const skin::PictureEntry& d = doc.entries()[i];
        EXPECT_EQ(s.identifier, d.identifier);
        EXPECT_EQ(s.recordOffset, d.recordOffset);
        EXPECT_EQ(s.recordLength, d.recordLength);
        EXPECT_EQ(s.width, d.width);
        EXPECT_EQ(s.height, d.height);
        EXPECT_TRUE(s.picture.empty()) << "a scan keeps no picture";
    }

    ASSERT_EQ(visited.size(), scan.complete);
    for (size_t i = 0; i < visited.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(visited[i].index, i);
        EXPECT_EQ(visited[i].entry, &scan.entries[i]);
        EXPECT_FALSE(doc.entries()[i].picture.empty()) << "visited, but the load did not fill it";
        if (i == 2) {
            EXPECT_EQ(visited[i].sharesWith, std::optional<size_t>(0));
            EXPECT_EQ(visited[i].bmp, nullptr);
        } else {
            EXPECT_EQ(visited[i].sharesWith, std::nullopt);
            EXPECT_EQ(visitedBytes[i], storedBmp(built, scan.entries[i]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, ScanFollowsLoad, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

TEST(ScanFollowsLoadTest, TooManyPicturesIsRefusedWithTheCountsRead) {
    testsupport::TempDir dir;
    testsupport::SkinBuilder b;
    b.pictureCountField(4097).objects(2);
    const std::string path = b.build().writeTo(dir.file("many.gcf"));
    skin::SkinScan scan;
    EXPECT_EQ(skin::ScanSkin(scan, path), skin::LoadResult::TooManyPictures);
    EXPECT_EQ(scan.state, skin::LoadState::Refused);
    EXPECT_TRUE(scan.headerRead);
    EXPECT_EQ(scan.head.pictureCount, 4097);
    EXPECT_EQ(scan.head.objectCount, 2);
    EXPECT_TRUE(scan.entries.empty());

    skin::SkinScan missing;
    EXPECT_EQ(skin::ScanSkin(missing, dir.file("none.gcf")), skin::LoadResult::CannotOpen);
    EXPECT_EQ(missing.state, skin::LoadState::NotOpened);
}

TEST(ScanFollowsLoadTest, ReadErrorAtEveryByteFailsWhereTheLoadFails) {
    testsupport::TempDir dir;
    const testsupport::BuiltSkin built = damagedSkin([](testsupport::SkinBuilder&) {});
    const std::string path = built.writeTo(dir.file("night.gcf"));
    testsupport::FaultPlan counting;
    {
        skin::FileStream file(path, skin::FileStream::Mode::Read);
        testsupport::FailingStream stream(file, counting);
        skin::SkinScan clean;
        ASSERT_EQ(skin::ScanSkin(clean, stream), skin::LoadResult::Loaded);
    }
    ASSERT_GT(counting.bytesRead, built.dataStart);

    for (uint64_t limit = 0; limit < counting.bytesRead; ++limit) {
        SCOPED_TRACE("reads fail after " + std::to_string(limit) + " bytes");
        testsupport::FaultPlan loadPlan{.readLimit = limit}, scanPlan{.readLimit = limit};
        skin::FileStream loadFile(path, skin::FileStream::Mode::Read), scanFile(path, skin::FileStream::Mode::Read);
        testsupport::FailingStream loadStream(loadFile, loadPlan), scanStream(scanFile, scanPlan);
        skin::SkinDocument doc;
        skin::SkinScan scan;
        const auto loadFailure = testsupport::captureFailure([&] { skin::LoadSkin(doc, loadStream); });
        const auto scanFailure = testsupport::captureFailure([&] { skin::ScanSkin(scan, scanStream); });
        ASSERT_TRUE(loadFailure && scanFailure);
        EXPECT_EQ(scanFailure->kind(), skin::FailureKind::Read);
        EXPECT_EQ(loadFailure->kind(), skin::FailureKind::Read);
        EXPECT_EQ(scan.entries.size(), doc.entries().size());
        // Every picture of this skin has pixels: the load filled exactly the
        // entries the scan counts whole (a failure in the next directory
        // entry leaves none half-filled).
        const auto filled = std::count_if(doc.entries().begin(), doc.entries().end(),
                                          [](const skin::PictureEntry& e) { return !e.picture.empty(); });
        EXPECT_EQ(scan.complete, static_cast<size_t>(filled));
        EXPECT_EQ(scanPlan.bytesRead, loadPlan.bytesRead) << "the walks read differently";
    }
}

// Every file of folder with its bytes; nullopt when there is no folder.
std::optional<std::map<std::string, Bytes>> contents(const fs::path& folder) {
    if (!fs::exists(folder)) return std::nullopt;
    std::map<std::string, Bytes> files;
    for (const std::string& name : testsupport::listing(folder))
        files[name] = testsupport::readFile(skin::Utf8FromPath(folder / skin::PathFromUtf8(name)));
    return files;
}

// The streaming extraction writes what Extract All Images writes after a
// load: the pictures before a failure, and the one the load failed at when
// its record reads whole (not_a_bmp, rows_missing).
TEST_P(ScanFollowsLoad, ScanAndExtractWritesWhatExtractionAfterTheLoadWrites) {
    testsupport::TempDir dir;
    const testsupport::BuiltSkin built = damagedSkin(GetParam().damage);
    const std::string path = built.writeTo(dir.file("night.gcf"));

    skin::SkinDocument doc;
    skin::ExtractScan extraction;
    if (GetParam().failure) {
        const auto loadFailure = testsupport::captureFailure([&] { skin::LoadSkin(doc, path); });
        const auto scanFailure =
            testsupport::captureFailure([&] { skin::ScanAndExtract(extraction, path, dir.file("scanned")); });
        ASSERT_TRUE(loadFailure && scanFailure);
        EXPECT_STREQ(scanFailure->what(), loadFailure->what()) << "the load's failure is raised";
    } else {
        ASSERT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded);
        ASSERT_EQ(skin::ScanAndExtract(extraction, path, dir.file("scanned")), skin::LoadResult::Loaded);
    }
    skin::FileStream file(path, skin::FileStream::Mode::Read);
    // Only the record the load could not read fails again.
    const std::optional<skin::FailureKind> extractFailure =
        testsupport::failureKindOf([&] { skin::ExtractAllPictures(doc, file, dir.file("loaded")); });
    if (extractFailure) {
        EXPECT_EQ(*extractFailure, skin::FailureKind::Read);
    }
    const auto loaded = contents(dir.path() / "loaded");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(contents(dir.path() / "scanned"), loaded);
    EXPECT_EQ(extraction.extracted, loaded->size());
    // The picture the load failed at has a file exactly when extraction
    // after the load did not fail reading it again.
    EXPECT_EQ(loaded->size(), doc.entries().size() - (extractFailure ? 1 : 0));
    for (size_t i = 0; i < loaded->size(); ++i)
        EXPECT_EQ(loaded->at(skin::DisplayName(i) + ".bmp"), storedBmp(built, doc.entries()[i])) << i;
}

TEST(ScanAndExtractTest, SkinWithoutPicturesMakesTheFolderOnly) {
    testsupport::TempDir dir;
    const std::string path = testsupport::SkinBuilder().build().writeTo(dir.file("empty.gcf"));
    const fs::path folder = dir.path() / "empty";
    skin::ExtractScan extraction;
    EXPECT_EQ(skin::ScanAndExtract(extraction, path, folder.string()), skin::LoadResult::Loaded);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(testsupport::listing(folder).empty());
}

// A file that cannot be written ends the extraction there with its own
// failure, whatever the load would have met later, as Extract All Images
// does; the picture the load fails at is not tried again.
TEST(ScanAndExtractTest, AFileThatCannotBeWrittenEndsTheExtraction) {
    testsupport::TempDir dir;
    const testsupport::BuiltSkin built = damagedSkin(kCases[3].damage);  // the fourth picture is not a BMP
    const std::string path = built.writeTo(dir.file("night.gcf"));
    fs::create_directories(dir.path() / "night" / "Img-2.bmp");  // a folder where the file goes
    skin::ExtractScan extraction;
    const auto failure =
        testsupport::captureFailure([&] { skin::ScanAndExtract(extraction, path, dir.file("night")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Create);
    EXPECT_EQ(extraction.extracted, 1u);
    EXPECT_EQ(testsupport::listing(dir.path() / "night"), (std::vector<std::string>{"Img-1.bmp", "Img-2.bmp"}));
    EXPECT_TRUE(fs::is_directory(dir.path() / "night" / "Img-2.bmp"));
}

// The load's pictures share one arena: each keeps what it views alive on its
// own, so a picture outlives its document and a replacement frees nothing
// the others use.
TEST(LoadArenaTest, PicturesKeepTheirBytesAfterTheDocumentIsGone) {
    testsupport::TempDir dir;
    const testsupport::BuiltSkin built = damagedSkin([](testsupport::SkinBuilder&) {});
    const std::string path = built.writeTo(dir.file("night.gcf"));
    skin::SkinDocument reference;
    ASSERT_EQ(skin::LoadSkin(reference, path), skin::LoadResult::Loaded);

    std::vector<skin::Bitmap> kept;
    {
        skin::SkinDocument doc;
        ASSERT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded);
        for (const skin::PictureEntry& e : doc.entries()) kept.push_back(e.picture);
    }
    ASSERT_EQ(kept.size(), reference.entries().size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].toRgb32(), reference.entries()[i].picture.toRgb32()) << i;
        EXPECT_EQ(kept[i].toRgb32(), skin::Bitmap::decode(storedBmp(built, reference.entries()[i])).toRgb32()) << i;
    }
}

}  // namespace
