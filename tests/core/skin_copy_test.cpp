// A save written straight from the skin file (CopySkin) must write exactly
// what the save of the loaded skin writes (LoadSkin, ReplacePicture,
// WriteSkin), and refuse exactly what it refuses, with the same failure and
// nothing written. Checked over every hostile skin kept for the fuzzers, the
// sample, and skins built to reach each way a record is written: copied
// whole, rewritten headers with copied rows, rows in reverse, a widened
// colour table, a colour table beyond the first page, records moved. The
// save of a loaded document (SaveDocument), the same copy, must write what
// WriteSkin writes for that document.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/replace_picture.h"
#include "skin/save_document.h"
#include "skin/skin_copy.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/failure_capture.h"
#include "support/recording_observer.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using testsupport::BmpSpec;
using testsupport::makeBmp;

// ---- skins built to reach each way a record is written ----

// A BMP with a 12-byte core header, 3-byte colour entries and its pixel-data
// offset field 0 (so that normalisation passes it on as stored): the save
// writes a 40-byte header and a widened table before its rows.
Bytes coreHeaderBmp() {
    const uint16_t width = 5, height = 3;
    const size_t stride = 8;  // 5 bytes padded to 4
    Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    b.resize(14 + 12);
    skin::storeU32LE(b.data() + 14, 12);
    skin::storeU16LE(b.data() + 18, width);
    skin::storeU16LE(b.data() + 20, height);
    skin::storeU16LE(b.data() + 22, 1);
    skin::storeU16LE(b.data() + 24, 8);
    for (int i = 0; i < 256 * 3; ++i) b.push_back(static_cast<unsigned char>(i * 7));
    for (size_t i = 0; i < stride * height; ++i) b.push_back(static_cast<unsigned char>(i * 3 + 1));
    skin::storeU32LE(b.data() + 2, static_cast<uint32_t>(b.size()));
    return b;
}

// A BMP whose rows are stored top down with pixel data at offset 14, so it
// loads as stored and is saved with its rows in reverse: many short pieces.
Bytes topDownBmp(int32_t height) {
    Bytes b = makeBmp({.width = 3, .height = -height, .bitsPerPixel = 8});
    skin::storeU32LE(b.data() + 10, 14);
    return b;
}

// An 8-bit BMP listing more colours than it can index: a colour table of
// 2000 entries, beyond the first page of the record.
Bytes longColourTableBmp() {
    Bytes b = makeBmp({.width = 40, .height = 30, .bitsPerPixel = 8});
    const Bytes rows(b.begin() + 1078, b.end());
    b.resize(1078);
    for (int i = 256; i < 2000; ++i) b.insert(b.end(), {static_cast<unsigned char>(i), 1, 2, 0});
    b.insert(b.end(), rows.begin(), rows.end());
    skin::storeU32LE(b.data() + 2, static_cast<uint32_t>(b.size()));
    skin::storeU32LE(b.data() + 10, 14 + 40 + 2000 * 4);
    skin::storeU32LE(b.data() + 46, 2000);
    return b;
}

testsupport::RecordSpec record(Bytes bmp, uint16_t width, uint16_t height) {
    return {.bmp = std::move(bmp), .width = width, .height = height};
}

struct BuiltCase {
    const char* name;
    std::function<testsupport::BuiltSkin()> build;
};

const std::vector<BuiltCase>& builtCases() {
    static const std::vector<BuiltCase> cases = {
        {"every_record_as_stored",
         [] {
             testsupport::SkinBuilder b;
             b.objects(2);
             b.addPicture({.width = 300, .height = 200, .bitsPerPixel = 24});
             b.addPicture({.width = 64, .height = 64, .bitsPerPixel = 8});
             b.addPicture({.width = 33, .height = 7, .bitsPerPixel = 1});
             b.addPicture({.width = 200, .height = 80, .bitsPerPixel = 16});
             return b.build();
         }},
        {"normalised_pictures_between_stored_ones",
         [] {
             testsupport::SkinBuilder b;
             b.addPicture({.width = 120, .height = 90, .bitsPerPixel = 24});
             b.addPicture({.width = 120, .height = 90, .bitsPerPixel = 24, .extraBytes = 2});
             b.addPicture({.width = 120, .height = 90, .bitsPerPixel = 32, .zeroSizeFields = true});
             b.addPicture({.width = 50, .height = 40, .bitsPerPixel = 8, .compression = 1, .extraBytes = 9});
             b.addPicture({.width = 120, .height = 90, .bitsPerPixel = 24, .seed = 5});
             return b.build();
         }},
        {"rewritten_headers",
         [] {
             testsupport::SkinBuilder b;
             b.addEntry(b.addRecord(record(coreHeaderBmp(), 5, 3)));
             b.addEntry(b.addRecord(record(topDownBmp(2000), 3, 2000)));
             b.addEntry(b.addRecord(record(longColourTableBmp(), 40, 30)));
             b.addPicture({.width = 20, .height = 10, .bitsPerPixel = 32, .compression = 3});
             b.addPicture({.width = 0, .height = 10, .bitsPerPixel = 24});
             return b.build();
         }},
        {"records_moved_and_shared",
         [] {
             testsupport::SkinBuilder b;
             b.paddingBeforeData(100).gapBetweenRecords(37).placement({2, 0, 1});
             const size_t first = b.addRecord(record(makeBmp({.width = 90, .height = 60, .seed = 2}), 90, 60));
             const size_t second = b.addRecord(record(makeBmp({.width = 10, .height = 60, .seed = 3}), 7, 9));
             const size_t third = b.addRecord({.bmp = makeBmp({.width = 80, .height = 50, .seed = 4}),
                                               .width = 80,
                                               .height = 50,
                                               .marker = {1, 2, 3}});
             b.addEntry(first).addEntry(second).addEntry(first).addEntry(third).addEntry(first);
             b.trailing({9, 9, 9});
             return b.build();
         }},
        {"damaged_after_two_pictures",
         [] {
             testsupport::SkinBuilder b;
             b.addPicture({.width = 30, .height = 20});
             b.addPicture({.width = 30, .height = 20});
             b.addPicture({.width = 30, .height = 20, .missingBytes = 5});
             b.addPicture({.width = 30, .height = 20});
             return b.build();
         }},
    };
    return cases;
}

// ---- the two saves ----

struct Replacement {
    size_t index;
    Bytes bmp;
};

struct Outcome {
    std::optional<skin::LoadResult> result;
    std::optional<skin::SkinError> failure;
    std::optional<Bytes> written;
    std::vector<std::string> folder;
};

Outcome outcomeIn(const testsupport::TempDir& dir, const std::string& target) {
    Outcome o;
    if (fs::exists(target)) o.written = testsupport::readFile(target);
    o.folder = testsupport::listing(dir.path());
    return o;
}

// The save of the loaded skin: LoadSkin, ReplacePicture, WriteSkin.
Outcome saveLoaded(const std::string& skin, const std::vector<Replacement>& replacements) {
    testsupport::TempDir dir;
    const std::string target = dir.file("saved.gcf");
    Outcome o;
    skin::SkinDocument doc;
    o.failure = testsupport::failureOf([&] {
        o.result = skin::LoadSkin(doc, skin);
        if (*o.result != skin::LoadResult::Loaded) return;
        for (const Replacement& r : replacements) {
            if (r.index < doc.entries().size()) skin::ReplacePicture(doc, r.index, r.bmp);
        }
        skin::WriteSkin(doc, skin, target);
    });
    const std::optional<skin::SkinError> failure = o.failure;
    const std::optional<skin::LoadResult> result = o.result;
    o = outcomeIn(dir, target);
    o.failure = failure;
    o.result = result;
    return o;
}

// The save from the skin file.
Outcome copied(const std::string& skin, const std::vector<Replacement>& replacements) {
    testsupport::TempDir dir;
    const std::string target = dir.file("saved.gcf");
    std::optional<skin::LoadResult> result;
    const auto failure = testsupport::failureOf([&] {
        result = skin::CopySkin(skin, target, [&](const skin::StoredSkin& stored) {
                     std::vector<skin::PictureReplacement> read;
                     for (const Replacement& r : replacements) {
                         if (r.index < stored.entries().size()) read.push_back(skin::ReadReplacement(r.index, r.bmp));
                     }
                     return read;
                 }).result;
    });
    Outcome o = outcomeIn(dir, target);
    o.result = result;
    o.failure = failure;
    return o;
}

void expectSame(const Outcome& copy, const Outcome& loaded) {
    EXPECT_EQ(copy.failure.has_value(), loaded.failure.has_value());
    if (copy.failure && loaded.failure) {
        EXPECT_EQ(copy.failure->kind(), loaded.failure->kind());
        EXPECT_STREQ(copy.failure->what(), loaded.failure->what());
    }
    if (!copy.failure && !loaded.failure) {
        EXPECT_EQ(copy.result, loaded.result);
    }
    ASSERT_EQ(copy.written.has_value(), loaded.written.has_value()) << "only one of the saves wrote the skin";
    if (copy.written) {
        EXPECT_TRUE(*copy.written == *loaded.written) << "the saves wrote different bytes";
    }
    EXPECT_EQ(copy.folder, loaded.folder) << "the folders differ (a temporary file left?)";
}

// Replacements of the first and the last picture (the first shares its
// record in some skins): a top-down picture, saved bottom-up, and an 8-bit one.
std::vector<Replacement> firstAndLast(const std::string& skin) {
    skin::SkinDocument doc;
    const auto failure = testsupport::failureOf([&] { skin::LoadSkin(doc, skin); });
    if (failure || doc.entries().empty()) return {};
    return {{0, makeBmp({.width = 7, .height = -5, .bitsPerPixel = 24, .seed = 9})},
            {doc.entries().size() - 1, makeBmp({.width = 3, .height = 3, .bitsPerPixel = 8, .seed = 4})}};
}

struct Input {
    std::string name;
    std::function<std::string(const testsupport::TempDir&)> path;  // where the skin is read from
};

void PrintTo(const Input& input, std::ostream* out) { *out << input.name; }

std::string testName(std::string name) {
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

std::vector<Input> inputs() {
    std::vector<Input> all;
    for (const char* folder : {"corpus/load_skin", "regressions/load_skin"}) {
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(fs::path(ZORM_FUZZ_DIR) / folder)) {
            if (item.is_regular_file() && item.path().filename() != ".keep") files.push_back(item.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            all.push_back(
                {testName(file.stem().string()), [file](const testsupport::TempDir&) { return file.string(); }});
        }
    }
    all.push_back({"sample", [](const testsupport::TempDir&) { return std::string(ZORM_SAMPLE_SKIN); }});
    for (const BuiltCase& c : builtCases()) {
        all.push_back(
            {c.name, [&c](const testsupport::TempDir& dir) { return c.build().writeTo(dir.file("in.gcf")); }});
    }
    return all;
}

class CopySkinTest : public ::testing::TestWithParam<Input> {};

TEST_P(CopySkinTest, WritesAndRefusesWhatTheSaveOfTheLoadedSkinDoes) {
    testsupport::TempDir dir;
    const std::string skin = GetParam().path(dir);
    const Bytes before = testsupport::readFile(skin);
    {
        SCOPED_TRACE("no replacement");
        expectSame(copied(skin, {}), saveLoaded(skin, {}));
    }
    const std::vector<Replacement> replacements = firstAndLast(skin);
    if (!replacements.empty()) {
        SCOPED_TRACE("first and last replaced");
        expectSame(copied(skin, replacements), saveLoaded(skin, replacements));
    }
    EXPECT_TRUE(testsupport::readFile(skin) == before) << "the skin read was changed";
}

Bytes encodingOf(const skin::Bitmap& picture) {
    skin::MemoryStream out;
    picture.encode(out);
    return out.bytes();
}

// The inputs that load.
std::vector<Input> loadingInputs() {
    std::vector<Input> loading;
    for (const Input& input : inputs()) {
        testsupport::TempDir dir;
        skin::SkinDocument doc;
        const std::string skin = input.path(dir);
        if (!testsupport::failureOf([&] { skin::LoadSkin(doc, skin); }) && doc.state() == skin::LoadState::Loaded)
            loading.push_back(input);
    }
    return loading;
}

class StoredSkinTest : public ::testing::TestWithParam<Input> {};

// What the replacements are chosen from is the skin as LoadSkin loads it:
// header values, entries and, read on demand, each stored picture.
TEST_P(StoredSkinTest, ShowsTheReplacementsTheSkinAsLoaded) {
    testsupport::TempDir dir;
    const std::string skin = GetParam().path(dir);
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, skin), skin::LoadResult::Loaded);
    bool asked = false;
    const auto copyFailure = testsupport::failureOf([&] {
        skin::CopySkin(skin, dir.file("out.gcf"), [&](const skin::StoredSkin& stored) {
            asked = true;
            EXPECT_EQ(stored.head().dataStart, doc.head().dataStart);
            EXPECT_EQ(stored.head().pictureCount, doc.head().pictureCount);
            EXPECT_EQ(stored.head().objectCount, doc.head().objectCount);
            EXPECT_EQ(stored.head().headerWord, doc.head().headerWord);
            EXPECT_EQ(stored.entries().size(), doc.entries().size());
            // The last entry first: reading one picture must not disturb the save's reads.
            for (size_t i = doc.entries().size(); i-- > 0;) {
                SCOPED_TRACE("Img-" + std::to_string(i + 1));
                const skin::PictureEntry entry = stored.loadEntry(i);
                const skin::PictureEntry& loaded = doc.entries()[i];
                EXPECT_EQ(entry.identifier, loaded.identifier);
                EXPECT_EQ(entry.recordOffset, loaded.recordOffset);
                EXPECT_EQ(entry.recordLength, loaded.recordLength);
                EXPECT_EQ(entry.width, loaded.width);
                EXPECT_EQ(entry.height, loaded.height);
                EXPECT_TRUE(encodingOf(entry.picture) == encodingOf(loaded.picture)) << "another picture";
                EXPECT_TRUE(entry.picture.toRgb32() == loaded.picture.toRgb32()) << "other pixels";
            }
            const auto beyond = testsupport::captureFailure([&] { stored.loadEntry(doc.entries().size()); });
            EXPECT_TRUE(beyond && beyond->kind() == skin::FailureKind::ListIndex);
            return std::vector<skin::PictureReplacement>{};
        });
    });
    EXPECT_TRUE(asked);
    // Reading the pictures changed nothing of what is written.
    const auto writeFailure = testsupport::failureOf([&] { skin::WriteSkin(doc, skin, dir.file("written.gcf")); });
    ASSERT_EQ(copyFailure.has_value(), writeFailure.has_value());
    if (!writeFailure) {
        EXPECT_TRUE(testsupport::readFile(dir.file("out.gcf")) == testsupport::readFile(dir.file("written.gcf")));
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, CopySkinTest, ::testing::ValuesIn(inputs()),
                         [](const auto& row) { return row.param.name; });
INSTANTIATE_TEST_SUITE_P(Skins, StoredSkinTest, ::testing::ValuesIn(loadingInputs()),
                         [](const auto& row) { return row.param.name; });

// ---- the save of a loaded document ----

// What a save of a document gave: its failure, the bytes and folder it left,
// its reports and whether the document counted as saved after it.
struct DocumentSave {
    Outcome outcome;
    std::vector<std::string> reports;
    bool saved = false;
};

using SaveOfDocument = std::function<void(const skin::SkinDocument&, const std::string&, skin::SkinObserver&)>;

// Loads skin, applies edit, then saves with save into a folder of its own.
DocumentSave saveDocumentWith(const std::string& skin, const std::function<void(skin::SkinDocument&)>& edit,
                              const SaveOfDocument& save) {
    testsupport::TempDir dir;
    const std::string target = dir.file("saved.gcf");
    skin::SkinDocument doc;
    testsupport::failureOf([&] { skin::LoadSkin(doc, skin); });  // a document loaded in part is saved too
    if (doc.state() == skin::LoadState::Loaded) edit(doc);
    testsupport::RecordingObserver observer;
    DocumentSave result;
    const auto failure = testsupport::failureOf([&] { save(doc, target, observer); });
    result.outcome = outcomeIn(dir, target);
    result.outcome.failure = failure;
    result.reports = observer.events;
    result.saved = doc.saved();
    return result;
}

struct DocumentEdit {
    const char* name;
    void (*edit)(skin::SkinDocument& doc);
};

const DocumentEdit kDocumentEdits[] = {
    {"none", [](skin::SkinDocument&) {}},
    {"first_and_last_replaced",
     [](skin::SkinDocument& doc) {
         if (doc.entries().empty()) return;
         skin::ReplacePicture(doc, 0, makeBmp({.width = 7, .height = -5, .bitsPerPixel = 24, .seed = 9}));
         skin::ReplacePicture(doc, doc.entries().size() - 1,
                              makeBmp({.width = 3, .height = 3, .bitsPerPixel = 8, .seed = 4}));
     }},
    {"replaced_then_reverted",
     [](skin::SkinDocument& doc) {
         if (doc.entries().empty()) return;
         skin::ReplacePicture(doc, 0, makeBmp({.width = 5, .height = 5, .seed = 3}));
         skin::RevertPicture(doc, 0);
     }},
};

void PrintTo(const DocumentEdit& edit, std::ostream* out) { *out << edit.name; }

class SaveDocumentTable : public ::testing::TestWithParam<std::tuple<Input, DocumentEdit>> {};

// SaveDocument copies what it can from the skin file; WriteSkin, which
// writes every picture from memory, is what it must match: the same bytes,
// refusals, reports and saved state, for documents of every kind of stored
// picture (normalised at load, compressed, top-down, shared records).
TEST_P(SaveDocumentTable, WritesWhatWriteSkinWritesForTheDocument) {
    const auto& [input, edit] = GetParam();
    testsupport::TempDir dir;
    const std::string skin = input.path(dir);
    const DocumentSave saved = saveDocumentWith(skin, edit.edit, skin::SaveDocument);
    const DocumentSave written = saveDocumentWith(
        skin, edit.edit, [&](const skin::SkinDocument& doc, const std::string& target, skin::SkinObserver& observer) {
            skin::WriteSkin(doc, doc.path(), target, observer);
        });
    expectSame(saved.outcome, written.outcome);
    EXPECT_EQ(saved.reports, written.reports);
    EXPECT_EQ(saved.saved, written.saved);
}

INSTANTIATE_TEST_SUITE_P(Documents, SaveDocumentTable,
                         ::testing::Combine(::testing::ValuesIn(inputs()), ::testing::ValuesIn(kDocumentEdits)),
                         [](const auto& row) {
                             return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
                         });

// The import saves a loaded document that way: its replaced entries are the
// replacements, and the file must still be the one loaded.
TEST(SaveDocumentTest, WritesWhatWriteSkinWritesForAReplacedPicture) {
    testsupport::TempDir dir;
    const std::string skin = builtCases()[3].build().writeTo(dir.file("in.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, skin), skin::LoadResult::Loaded);
    skin::ReplacePicture(doc, 2, makeBmp({.width = 6, .height = 4, .seed = 8}));
    ASSERT_EQ(doc.unsavedReplacements(), 1u);
    skin::SaveDocument(doc, dir.file("copied.gcf"));
    EXPECT_TRUE(doc.saved()) << "a written skin holds the replacement";
    skin::WriteSkin(doc, skin, dir.file("written.gcf"));
    EXPECT_TRUE(testsupport::readFile(dir.file("copied.gcf")) == testsupport::readFile(dir.file("written.gcf")));
}

// What the copy reports when it writes nothing: the load's result with the
// header and size it read, for the refusal's reason; a replacement of an
// entry the skin lacks is refused before writing.
TEST(CopySkinResultTest, RefusalsWriteNothingAndSayWhy) {
    testsupport::TempDir dir;
    testsupport::SkinBuilder many;
    many.pictureCountField(5000).addPicture({.width = 2, .height = 2});
    const std::string tooMany = many.build().writeTo(dir.file("many.gcf"));
    const skin::CopyResult refused = skin::CopySkin(tooMany, dir.file("out.gcf"));
    EXPECT_EQ(refused.result, skin::LoadResult::TooManyPictures);
    EXPECT_EQ(refused.head.pictureCount, 5000);
    EXPECT_EQ(refused.size, testsupport::readFile(tooMany).size());

    const skin::CopyResult missing = skin::CopySkin(dir.file("missing.gcf"), dir.file("out.gcf"));
    EXPECT_EQ(missing.result, skin::LoadResult::CannotOpen);

    const std::string skin = builtCases()[0].build().writeTo(dir.file("in.gcf"));
    const auto beyond = testsupport::captureFailure([&] {
        skin::CopySkin(skin, dir.file("out.gcf"), [](const skin::StoredSkin& stored) {
            std::vector<skin::PictureReplacement> replacements;
            replacements.push_back(skin::ReadReplacement(stored.entries().size(), makeBmp({.width = 2, .height = 2})));
            return replacements;
        });
    });
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->kind(), skin::FailureKind::ListIndex);
    EXPECT_EQ(testsupport::listing(dir.path()), (std::vector<std::string>{"in.gcf", "many.gcf"}));

    const skin::CopyResult written = skin::CopySkin(skin, dir.file("out.gcf"));
    EXPECT_EQ(written.result, skin::LoadResult::Loaded);
    EXPECT_EQ(written.pictures, 4u);
}

TEST(SaveDocumentTest, FileChangedSinceTheLoadIsRefusedAndNothingWritten) {
    testsupport::TempDir dir;
    const std::string skin = builtCases()[0].build().writeTo(dir.file("in.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, skin), skin::LoadResult::Loaded);
    // The same skin with its second picture replaced on disk.
    testsupport::SkinBuilder other;
    other.objects(2);
    other.addPicture({.width = 300, .height = 200, .bitsPerPixel = 24});
    other.addPicture({.width = 60, .height = 64, .bitsPerPixel = 8});
    other.addPicture({.width = 33, .height = 7, .bitsPerPixel = 1});
    other.addPicture({.width = 200, .height = 80, .bitsPerPixel = 16});
    other.build().writeTo(skin);

    const auto failure = testsupport::captureFailure([&] { skin::SaveDocument(doc, dir.file("copied.gcf")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::NotSavable);
    EXPECT_STREQ(failure->what(), "The skin file has changed since it was opened; it cannot be saved.");
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>{"in.gcf"});
}

// ---- records the reader could not find again ----

// A reader finds a record at data start + record offset added in 32 bits:
// a record must start below 4 GiB. The sizes are the writer's figures, as
// large pictures would give them, without any such picture.
struct PlacementCase {
    const char* name;
    uint32_t dataStart;
    std::vector<uint64_t> bmpLengths;
    std::optional<size_t> refused;  // the entry refused, if any
    uint64_t refusedAt = 0;         // where its record would start
};

class RecordPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RecordPlacementTest, RecordStartingBeyond4GiBIsRefused) {
    const PlacementCase& c = GetParam();
    skin::RecordPlacement placement(c.dataStart);
    uint64_t expectedOffset = 0;
    for (size_t i = 0; i < c.bmpLengths.size(); ++i) {
        if (c.refused == i) {
            const auto failure = testsupport::captureFailure([&] { placement.place(i, c.bmpLengths[i]); });
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->kind(), skin::FailureKind::NotSavable);
            EXPECT_EQ(std::string(failure->what()),
                      "The record of Img-" + std::to_string(i + 1) + " would start at byte " +
                          std::to_string(c.refusedAt) +
                          ", beyond the 4 GiB that a skin's record offsets reach; it cannot be saved.");
            return;
        }
        const skin::RecordPlacement::Placed placed = placement.place(i, c.bmpLengths[i]);
        EXPECT_EQ(placed.offset, expectedOffset);
        EXPECT_EQ(placed.length, c.bmpLengths[i] + 4);
        EXPECT_EQ(skin::RecordPosition(c.dataStart, placed.offset), uint64_t{c.dataStart} + expectedOffset)
            << "a reader would not find record " << i;
        expectedOffset += 11 + c.bmpLengths[i];
    }
    EXPECT_FALSE(c.refused) << "nothing was refused";
}

constexpr uint64_t k4GiB = uint64_t{1} << 32;

INSTANTIATE_TEST_SUITE_P(Placements, RecordPlacementTest,
                         ::testing::Values(
                             // The last record starts on the last byte a 32-bit sum reaches.
                             PlacementCase{.name = "LastStartWithinReach",
                                           .dataStart = 1000,
                                           .bmpLengths = {k4GiB - 1000 - 1 - 11, 10},
                                           .refused = std::nullopt,
                                           .refusedAt = 0},
                             PlacementCase{.name = "OneBytePast",
                                           .dataStart = 1000,
                                           .bmpLengths = {k4GiB - 1000 - 11, 10},
                                           .refused = 1,
                                           .refusedAt = k4GiB},
                             // The record's offset alone fits 32 bits: only the sum with the data start does not.
                             PlacementCase{.name = "OffsetFitsButNotWithTheDataStart",
                                           .dataStart = 0xF0000000,
                                           .bmpLengths = {0x08000000, 0x08000000, 10},
                                           .refused = 2,
                                           .refusedAt = 0xF0000000ull + 2 * (0x08000000ull + 11)},
                             PlacementCase{.name = "ManyPicturesAddUp",
                                           .dataStart = 64,
                                           .bmpLengths = {0x7FFFFFFF, 0x7FFFFFFF, 0x100},
                                           .refused = 2,
                                           .refusedAt = 64 + 2 * (0x7FFFFFFFull + 11)}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RecordPlacementTest, PictureLongerThanARecordHoldsIsRefused) {
    skin::RecordPlacement placement(100);
    const auto failure = testsupport::captureFailure([&] { placement.place(0, k4GiB - 4); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::NotSavable);
}

// Both saves end to end, on a skin whose data start lies just below 4 GiB:
// its records are found at small positions, since the reader's sum wraps,
// and the second one written would start beyond 4 GiB. Both saves refuse
// before anything is written (the header region, 4 GiB long, is never read).
TEST(RecordPlacementTest, BothSavesRefuseARecordBeyondReachBeforeWriting) {
    testsupport::TempDir dir;
    testsupport::SkinBuilder builder;
    builder.dataStartField(0xFFFFFF00);
    builder.addPicture({.width = 20, .height = 10});
    builder.addPicture({.width = 4, .height = 4});
    const std::string skin = builder.build().writeTo(dir.file("in.gcf"));
    const std::string expected = "The record of Img-2 would start at byte " +
                                 std::to_string(0xFFFFFF00ull + 11 + 54 + 60 * 10) +
                                 ", beyond the 4 GiB that a skin's record offsets reach; it cannot be saved.";

    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, skin), skin::LoadResult::Loaded);
    for (const auto& [name, save] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"loaded", [&] { skin::WriteSkin(doc, skin, dir.file("out.gcf")); }},
             {"copied", [&] { skin::CopySkin(skin, dir.file("out.gcf")); }},
             {"document", [&] { skin::SaveDocument(doc, dir.file("out.gcf")); }}}) {
        SCOPED_TRACE(name);
        const auto failure = testsupport::captureFailure(save);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::NotSavable);
        EXPECT_EQ(std::string(failure->what()), expected);
        EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>{"in.gcf"});
    }
}

}  // namespace
