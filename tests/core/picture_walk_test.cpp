// The comparisons of two or three skins read picture by picture: they give
// what the comparisons of the loaded skins give, while holding only the
// pictures of the row in hand, each read once; a skin file read this way
// gives the load's pictures, and a carry written from NEW's file writes what
// the carry of the loaded NEW writes, but not from a file changed since.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/carry_plan.h"
#include "skin/picture_fingerprint.h"
#include "skin/rgba_picture.h"
#include "skin/save_document.h"
#include "skin/skin_copy.h"
#include "skin/skin_diff.h"
#include "skin/skin_file.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "support/counting_source.h"
#include "support/failure_capture.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;

// The same width and seed given to picture and painted stand for one picture before and after an
// edit.
Bytes picture(uint32_t width, uint32_t seed) { return patternBmp(width, seed); }
Bytes painted(uint32_t width, uint32_t seed) { return paintedPatternBmp(width, seed); }

// The picture at index i gets testId(i), so pictures at the same place in two skins built here
// share an identifier, and both ways of pairing find the same partners.
BuiltSkin build(const std::vector<Bytes>& pictures) {
    SkinBuilder builder;
    for (size_t i = 0; i < pictures.size(); ++i) builder.addBmp(pictures[i], testId(i));
    return builder.build();
}

// A skin loaded from memory; the stream ends with the constructor and only the document stays. The
// check is an EXPECT because a fatal ASSERT returns from its function and cannot be used in a
// constructor.
struct Loaded {
    explicit Loaded(const std::vector<Bytes>& pictures) {
        MemoryStream file(build(pictures).bytes);
        EXPECT_EQ(LoadSkin(doc, file), LoadResult::Loaded);
    }
    SkinDocument doc;
};

// BASE, EDITED (two pictures edited, one of another size, one more picture
// at the end) and NEW (one picture changed, another edited as EDITED did, one
// picture fewer): every kind of row.
const std::vector<Bytes> kBase = {picture(4, 1), picture(5, 2), picture(4, 3), picture(6, 4), picture(4, 5)};
// Against BASE by index: 0 is painted, 2 is 7 wide instead of 4, and 5 has no partner. The rest
// are unchanged.
const std::vector<Bytes> kEdited = {painted(4, 1), picture(5, 2), picture(7, 3),
                                    picture(6, 4), picture(4, 5), picture(3, 9)};
// Against BASE by index: 0 is unchanged, so the edit EDITED made there meets the picture it was
// made on; 1 changed only here; 2 differs from BASE both here and in EDITED, in different ways; 4
// is absent.
const std::vector<Bytes> kNew = {picture(4, 1), painted(5, 2), painted(4, 3), picture(6, 4)};

// Rows are compared index by index, so their order counts too. The fatal size check leaves this
// helper before a shorter list could be read past its end. Format differences are compared only as
// present or absent.
void expectSameDiff(const SkinDiff& walked, const SkinDiff& loaded) {
    ASSERT_EQ(walked.rows.size(), loaded.rows.size());
    for (size_t i = 0; i < walked.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(walked.rows[i].pair.a, loaded.rows[i].pair.a);
        EXPECT_EQ(walked.rows[i].pair.b, loaded.rows[i].pair.b);
        EXPECT_EQ(walked.rows[i].kind, loaded.rows[i].kind);
        EXPECT_EQ(walked.rows[i].pixels.changed, loaded.rows[i].pixels.changed);
        EXPECT_EQ(walked.rows[i].format.any(), loaded.rows[i].format.any());
    }
}

// Compares two plans row by row, in order. Warnings are compared by number alone, so a changed
// warning text would pass here.
void expectSamePlan(const CarryPlan& walked, const CarryPlan& loaded) {
    ASSERT_EQ(walked.rows.size(), loaded.rows.size());
    EXPECT_EQ(walked.pictureCount, loaded.pictureCount);
    for (size_t i = 0; i < walked.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const CarryRow& w = walked.rows[i];
        const CarryRow& l = loaded.rows[i];
        EXPECT_EQ(w.base, l.base);
        EXPECT_EQ(w.edited, l.edited);
        EXPECT_EQ(w.target, l.target);
        EXPECT_EQ(w.action, l.action);
        EXPECT_EQ(w.reason, l.reason);
        EXPECT_EQ(w.edit, l.edit);
        EXPECT_EQ(w.change, l.change);
        EXPECT_EQ(w.warnings.size(), l.warnings.size());
        EXPECT_EQ(w.apply, l.apply);
        EXPECT_EQ(w.bmp, l.bmp);
    }
}

class PictureWalkTest : public testing::TestWithParam<Pairing> {};

// Both sources count into the same HeldPictures, so the peak of 2 covers the two skins together:
// one picture from each side of a row.
TEST_P(PictureWalkTest, DiffHoldsOnePairAtATimeAndReadsEachPictureOnce) {
    Loaded a(kBase), b(kEdited);
    HeldPictures held;
    const CountingSource x(a.doc, held), y(b.doc, held);
    MemoryStream fileA(build(kBase).bytes), fileB(build(kEdited).bytes);
    size_t visited = 0;
    const SkinDiff walked = DiffSkins(x, fileA, y, fileB, {.pairBy = GetParam()}, silentObserver(),
                                      [&](const DiffRow&, const PictureEntry* p, const PictureEntry* q) {
                                          // A row may have a picture on one side only, as the
                                          // sixth picture of EDITED does, so the visitor must
                                          // expect a null pointer, but not two.
                                          EXPECT_TRUE(p != nullptr || q != nullptr);
                                          ++visited;
                                      });
    // Fresh streams keep the second comparison independent of where the walk left the first two.
    MemoryStream againA(build(kBase).bytes), againB(build(kEdited).bytes);
    expectSameDiff(walked, DiffSkins(a.doc, againA, b.doc, againB, {.pairBy = GetParam()}));
    EXPECT_EQ(visited, walked.rows.size());
    EXPECT_LE(held.peak, 2);
    // Exactly 5 + 6 = 11 reads: a picture without a partner is read as well, and none is read
    // twice.
    EXPECT_EQ(held.reads, kBase.size() + kEdited.size());
    EXPECT_EQ(held.now, 0);
}

// One row draws on up to three skins, so the peak may reach 3, again counted across all sources
// together.
TEST_P(PictureWalkTest, CarryHoldsOneRowsPicturesAtATimeAndReadsEachPictureOnce) {
    Loaded base(kBase), edited(kEdited), target(kNew);
    HeldPictures held;
    const CountingSource b(base.doc, held), e(edited.doc, held), t(target.doc, held);
    const CarryOptions options{.pairBy = GetParam(), .preferEdited = true};
    const CarryPlan walked = PlanCarry(b, e, t, options);
    expectSamePlan(walked, PlanCarry(base.doc, edited.doc, target.doc, options));
    EXPECT_LE(held.peak, 3);
    // An upper bound of 5 + 6 + 4 = 15, not an exact count as in the diff: the plan may leave a
    // picture unread.
    EXPECT_LE(held.reads, kBase.size() + kEdited.size() + kNew.size());
    EXPECT_EQ(held.now, 0);
}

INSTANTIATE_TEST_SUITE_P(Pairings, PictureWalkTest, testing::Values(Pairing::Position, Pairing::Identifier),
                         [](const testing::TestParamInfo<Pairing>& p) { return std::string(PairingName(p.param)); });

// ---- a skin file read picture by picture ----

TEST(SkinFileTest, GivesTheLoadsEntriesAndPictures) {
    TempDir dir;
    SkinBuilder builder;
    // These widths need row padding, as BMP rows fill multiples of 4 bytes: 9 pixels of 24 bits
    // take 27 bytes and pad to 28, 6 of 8 bits pad to 8, and 33 of 1 bit take 5 and pad to 8.
    builder.addPicture({.width = 9, .height = 4, .bitsPerPixel = 24});
    builder.addPicture({.width = 6, .height = 5, .bitsPerPixel = 8});
    builder.addPicture({.width = 33, .height = 7, .bitsPerPixel = 1});
    builder.addBmp(makeRleBmp(8, 2, 8, {8, 1, 0, 0, 8, 2, 0, 1}, 4));
    const std::string path = builder.build().writeTo(dir.file("skin.gcf"));
    SkinDocument doc;
    ASSERT_EQ(LoadSkin(doc, path), LoadResult::Loaded);

    SkinFile file;
    ASSERT_EQ(file.open(path), LoadResult::Loaded);
    EXPECT_EQ(file.head().pictureCount, doc.head().pictureCount);
    ASSERT_EQ(file.entries().size(), doc.entries().size());
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        SCOPED_TRACE(i);
        // Opening gives entries without their pictures; loadEntry returns a separate entry that
        // has one.
        EXPECT_TRUE(file.entries()[i].picture.empty());
        const PictureEntry read = file.loadEntry(i);
        const PictureEntry& loaded = doc.entries()[i];
        EXPECT_EQ(read.identifier, loaded.identifier);
        EXPECT_EQ(read.recordLength, loaded.recordLength);
        const ByteView x = StoredBmp(read.picture), y = StoredBmp(loaded.picture);
        EXPECT_EQ(Bytes(x.begin(), x.end()), Bytes(y.begin(), y.end()));
    }
    // The entry count is the first index past the end. The failed call must not make the file
    // count as changed, which the check of unchanged() below confirms.
    const auto beyond = captureFailure([&] { file.loadEntry(doc.entries().size()); });
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->kind(), FailureKind::ListIndex);
    EXPECT_TRUE(file.unchanged());

    SkinFile missing;
    EXPECT_EQ(missing.open(dir.file("none.gcf")), LoadResult::CannotOpen);
}

// Pairs of records read side by side: each kind of pair the comparison
// meets, the large ones longer than the pieces the two records are read in.
struct PairFiles {
    // 400 x 300 is 120000 pixels, enough to make a record span several pieces.
    static Bytes large(uint32_t seed) { return EncodeRgbaAsBmp(patternPicture(400, 300, seed)); }
    // Flips one bit, so the length stays and the byte surely differs. The position counts back
    // from the end and must be below the size: 0 is the last byte, and size - 80 gives index size
    // - 1 - (size - 80) = 79. The picture is taken by value, so the caller's copy is untouched.
    static Bytes changedAt(Bytes bmp, size_t fromEnd) {
        bmp[bmp.size() - 1 - fromEnd] ^= 0x01;
        return bmp;
    }
    const Bytes rle = makeRleBmp(8, 2, 8, {8, 1, 0, 0, 8, 2, 0, 1}, 4);
    // The lists a, b and same run in parallel: index i names one pair and whether its records hold
    // equal bytes. A new pair needs an entry in all three.
    const std::vector<Bytes> a = {picture(4, 1), large(5), large(6), large(7), picture(4, 1), rle};
    const std::vector<Bytes> b = {picture(4, 1),                              // the same bytes
                                  large(5),                                   // the same, in many pieces
                                  changedAt(large(6), 0),                     // its last byte differs
                                  changedAt(large(7), large(7).size() - 80),  // a byte of its first piece
                                  picture(5, 1),                              // of another length
                                  rle};
    const std::vector<bool> same = {true, true, false, false, false, true};
    // Members are initialised in the order they are declared, so the directory and both lists must
    // come before the paths built from them.
    TempDir dir;
    std::string pathA = build(a).writeTo(dir.file("a.gcf"));
    std::string pathB = build(b).writeTo(dir.file("b.gcf"));
};

// Copies the bytes into a vector, so that == compares contents; comparing data() pointers, as the
// pair test also does, tells whether two pictures share one buffer.
Bytes storedBytes(const PictureEntry& e) {
    const ByteView bytes = StoredBmp(e.picture);
    return Bytes(bytes.begin(), bytes.end());
}

TEST(SkinFileTest, ReadsAPairAsItsTwoEntriesAndHoldsRecordsOfTheSameBytesOnce) {
    const PairFiles files;
    SkinFile a, b;
    ASSERT_EQ(a.open(files.pathA), LoadResult::Loaded);
    ASSERT_EQ(b.open(files.pathB), LoadResult::Loaded);
    for (size_t i = 0; i < files.a.size(); ++i) {
        SCOPED_TRACE(i);
        const auto [x, y] = a.loadPair(i, b, i);
        // The same two records read singly are the reference that the pair must match.
        const PictureEntry alone[] = {a.loadEntry(i), b.loadEntry(i)};
        // Pairs of pointers let one loop check both sides without copying the entries.
        for (const auto& [paired, read] : {std::pair(&x, &alone[0]), std::pair(&y, &alone[1])}) {
            EXPECT_EQ(paired->identifier, read->identifier);
            EXPECT_EQ(paired->recordLength, read->recordLength);
            EXPECT_EQ(paired->width, read->width);
            EXPECT_EQ(paired->height, read->height);
            EXPECT_EQ(storedBytes(*paired), storedBytes(*read));
        }
        // Equal addresses mean the two pictures share one buffer. This must hold exactly for the
        // pairs marked the same, and a pair that differs, even only in its last byte, must have
        // two.
        EXPECT_EQ(StoredBmp(x.picture).data() == StoredBmp(y.picture).data(), files.same[i]);
        EXPECT_EQ(ComparePictures(x, y).kind, ComparePictures(alone[0], alone[1]).kind);
    }
}

// The first index is valid and only the second lies past the end, so the failure has to come from
// the other file's index.
TEST(SkinFileTest, APairFailsAsItsEntriesFail) {
    const PairFiles files;
    SkinFile a, b;
    ASSERT_EQ(a.open(files.pathA), LoadResult::Loaded);
    ASSERT_EQ(b.open(files.pathB), LoadResult::Loaded);
    const auto beyond = captureFailure([&] { a.loadPair(0, b, files.b.size()); });
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->kind(), FailureKind::ListIndex);
#ifndef _WIN32  // Windows lets no one change a file open for reading
    // The width field of B's second record changed in place after the open.
    const uint64_t width = build(files.b).recordPositions[1] + kRecordWidthField;
    // Opening for both reading and writing keeps the existing contents; opening for output alone
    // would empty the file.
    std::fstream patch(files.pathB, std::ios::in | std::ios::out | std::ios::binary);
    patch.seekp(static_cast<std::streamoff>(width));
    // The width there is 400, or 0x190, which has no byte 0x7F, so this write changes the field
    // whichever of its bytes it hits.
    patch.put(static_cast<char>(0x7F));
    // Closing flushes the byte to disk before the records are read again.
    patch.close();
    const auto alone = captureFailure([&] { b.loadEntry(1); });
    const auto paired = captureFailure([&] { a.loadPair(1, b, 1); });
    ASSERT_TRUE(alone);
    ASSERT_TRUE(paired);
    EXPECT_STREQ(paired->what(), alone->what());
    EXPECT_EQ(paired->reason(), alone->reason());
    EXPECT_EQ(paired->reason(), "Img-2: its record changed after the skin was opened");
#endif
}

// The three skins as files of their own for each test, so that one test can overwrite NEW without
// touching another's. The directory comes first because the paths are made from it.
struct CarryFiles {
    TempDir dir;
    std::string base = build(kBase).writeTo(dir.file("base.gcf"));
    std::string edited = build(kEdited).writeTo(dir.file("edited.gcf"));
    std::string target = build(kNew).writeTo(dir.file("new.gcf"));
};

TEST(SkinFileTest, WriteCarryWritesWhatTheCarryOfTheLoadedSkinWrites) {
    CarryFiles files;
    const CarryOptions options{.preferEdited = true};
    SkinFile base, edited, target;
    ASSERT_EQ(base.open(files.base), LoadResult::Loaded);
    ASSERT_EQ(edited.open(files.edited), LoadResult::Loaded);
    ASSERT_EQ(target.open(files.target), LoadResult::Loaded);
    const CarryPlan plan = PlanCarry(base, edited, target, options);
    // Without at least one picture carried over, the equal files at the end would prove little.
    ASSERT_GT(plan.applied(), 0u);
    EXPECT_EQ(WriteCarry(target, plan, files.dir.file("walked.gcf")), plan.applied());

    SkinDocument b, e, t;
    ASSERT_EQ(LoadSkin(b, files.base), LoadResult::Loaded);
    ASSERT_EQ(LoadSkin(e, files.edited), LoadResult::Loaded);
    ASSERT_EQ(LoadSkin(t, files.target), LoadResult::Loaded);
    // The plan is made anew from the loaded skins while t is still unedited; ApplyCarry then
    // changes t, and only after that is it saved.
    ApplyCarry(t, PlanCarry(b, e, t, options));
    SaveDocument(t, files.dir.file("loaded.gcf"));
    EXPECT_EQ(readFile(files.dir.file("walked.gcf")), readFile(files.dir.file("loaded.gcf")));
}

TEST(SkinFileTest, WriteCarryRefusesNewChangedSinceItWasOpenedAndWritesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows lets no one change a file open for reading";
#endif
    CarryFiles files;
    SkinFile base, edited, target;
    ASSERT_EQ(base.open(files.base), LoadResult::Loaded);
    ASSERT_EQ(edited.open(files.edited), LoadResult::Loaded);
    ASSERT_EQ(target.open(files.target), LoadResult::Loaded);
    // Planned before NEW is replaced, so planning sees the file as it was opened and the refusal
    // can only come from WriteCarry.
    const CarryPlan plan = PlanCarry(base, edited, target, {.preferEdited = true});
    // NEW replaced on disk by another skin of as many pictures.
    build({picture(4, 7), picture(5, 7), picture(4, 7), picture(6, 7)}).writeTo(files.target);
    // The replacement has the 4 pictures and the widths 4, 5, 4 and 6 of the old NEW, so neither
    // the count nor the widths give the change away.
    EXPECT_FALSE(target.unchanged());

    const auto failure = captureFailure([&] { WriteCarry(target, plan, files.dir.file("out.gcf")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::NotSavable);
    EXPECT_STREQ(failure->what(), "The skin file has changed since it was opened; it cannot be saved.");
    // Only the three inputs remain: no out.gcf, and no partly written file under another name.
    EXPECT_EQ(listing(files.dir.path()), (std::vector<std::string>{"base.gcf", "edited.gcf", "new.gcf"}));
}

}  // namespace
