// Skins beyond 2 GiB: record positions between 2^31 and 2^32 are reached with
// 64-bit file positions by the loader and the extractor. The files are sparse
// (sized with ftruncate, records written after seeks), so only a few
// kilobytes ever reach the disk.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "support/failure_capture.h"
#include "support/recording_observer.h"
#include "support/skin_builder.h"
#include "support/test_support.h"
#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint64_t kTwoGiB = uint64_t{1} << 31;
// A sparse file allocates next to nothing; more than this means the file
// system filled the holes.
constexpr uint64_t kMaxAllocatedBytes = uint64_t{64} << 20;

struct PlacedPicture {
    uint64_t position;  // file offset of the record, below 2^32
    Bytes bmp;
};

// Writes a skin whose directory lists the pictures in the given order and
// whose records lie at their positions, the file being fileSize bytes long.
// Returns false when the file system will not hold such a file sparsely.
bool writeSparseSkin(const std::string& path, const std::vector<PlacedPicture>& pictures, uint64_t fileSize) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    auto put = [fd](uint64_t at, const Bytes& bytes) {
        if (::lseek(fd, static_cast<off_t>(at), SEEK_SET) != static_cast<off_t>(at) ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("cannot write the sparse skin");
        }
    };
    if (::ftruncate(fd, static_cast<off_t>(fileSize)) != 0) {
        ::close(fd);
        return false;
    }

    // header (44 bytes), no objects, then 20-byte directory entries
    const auto count = static_cast<uint16_t>(pictures.size());
    const uint32_t dataStart = static_cast<uint32_t>(pictureDirectoryOffset(0) + kPictureEntrySize * count);
    Bytes head(dataStart, 0);
    storeU16LE(head.data() + kPictureCountOffset, count);
    storeU32LE(head.data() + kDataStartOffset, dataStart);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PictureId id = testId(i);
        std::copy(id.begin(), id.end(), head.begin() + static_cast<ptrdiff_t>(pictureDirectoryOffset(0) + 20 * i));
        storeU32LE(head.data() + recordOffsetFieldOffset(0, i), static_cast<uint32_t>(pictures[i].position - dataStart));
    }
    put(0, head);
    for (const PlacedPicture& p : pictures) {
        // record: marker | u32 length | u16 width | u16 height | BMP
        Bytes record(kRecordHeaderSize, 0);
        std::copy(std::begin(kRecordMarker), std::end(kRecordMarker), record.begin());
        storeU32LE(record.data() + 3, static_cast<uint32_t>(4 + p.bmp.size()));
        storeU16LE(record.data() + 7, static_cast<uint16_t>(loadU32LE(p.bmp.data() + 18)));
        storeU16LE(record.data() + 9, static_cast<uint16_t>(loadU32LE(p.bmp.data() + 22)));
        record.insert(record.end(), p.bmp.begin(), p.bmp.end());
        put(p.position, record);
    }
    // A file cut short of its last record ends inside it.
    if (::ftruncate(fd, static_cast<off_t>(fileSize)) != 0) throw std::runtime_error("cannot size the sparse skin");
    struct stat st {};
    const bool sparse = ::fstat(fd, &st) == 0 && uint64_t(st.st_blocks) * 512 < kMaxAllocatedBytes;
    ::close(fd);
    return sparse && std::filesystem::file_size(path) == fileSize;
}

class LargeSkinTest : public ::testing::Test {
protected:
    // Directory order differs from file order: the last entry's record comes first.
    void SetUp() override {
        pictures_ = {
            {.position = kTwoGiB + 4096 + 3,
             .bmp = makeBmp({.width = 5, .height = 3, .bitsPerPixel = 24, .seed = 11})},
            {.position = 0xF0000000u + 17, .bmp = makeBmp({.width = 33, .height = 2, .bitsPerPixel = 8, .seed = 12})},
            {.position = pictureDirectoryOffset(0) + 3 * kPictureEntrySize,
             .bmp = makeBmp({.width = 4, .height = 4, .seed = 13})},
        };
        path_ = dir_.file("huge.gcf");
    }
    // The file ends with the record at the highest position, or `cut` bytes short of it.
    bool write(uint64_t cut = 0) {
        const PlacedPicture& last = pictures_[1];
        return writeSparseSkin(path_, pictures_, last.position + kRecordHeaderSize + last.bmp.size() - cut);
    }

    TempDir dir_;
    std::string path_;
    std::vector<PlacedPicture> pictures_;
};

#define REQUIRE_SPARSE_FILE(written) \
    if (!(written)) GTEST_SKIP() << "the file system does not keep sparse files of 4 GiB"

TEST_F(LargeSkinTest, LoadReadsRecordsBeyondTwoGiB) {
    REQUIRE_SPARSE_FILE(write());
    SkinDocument doc;
    RecordingObserver observer;
    ASSERT_EQ(LoadSkin(doc, path_, observer), LoadResult::Loaded);
    EXPECT_EQ(observer.events.front(), "size " + std::to_string(std::filesystem::file_size(path_)));

    ASSERT_EQ(doc.entries().size(), pictures_.size());
    for (size_t i = 0; i < pictures_.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i + 1));
        const PictureEntry& e = doc.entries()[i];
        const Bitmap expected = Bitmap::decode(pictures_[i].bmp);
        EXPECT_EQ(uint64_t{doc.head().dataStart} + e.recordOffset, pictures_[i].position);
        EXPECT_EQ(e.recordLength, 4 + pictures_[i].bmp.size());
        EXPECT_EQ(e.width, expected.width());
        EXPECT_EQ(e.height, expected.height());
        EXPECT_EQ(e.picture.toRgb32(), expected.toRgb32());
    }
}

TEST_F(LargeSkinTest, ExtractCopiesRecordsBeyondTwoGiBByteForByte) {
    REQUIRE_SPARSE_FILE(write());
    SkinDocument doc;
    ASSERT_EQ(LoadSkin(doc, path_), LoadResult::Loaded);
    FileStream skinFile(path_, FileStream::Mode::Read);
    ExtractAllPictures(doc, skinFile, dir_.file("huge"));
    for (size_t i = 0; i < pictures_.size(); ++i) {
        EXPECT_EQ(readFile(dir_.file("huge/" + DisplayName(i) + ".bmp")), pictures_[i].bmp) << DisplayName(i);
    }
}

// A record near 4 GiB that runs past the end of the file is a read error, not
// a read from a wrapped-around position.
TEST_F(LargeSkinTest, RecordCutShortBeyondTwoGiBIsAReadError) {
    REQUIRE_SPARSE_FILE(write(10));
    SkinDocument doc;
    ASSERT_EQ(failureKindOf([&] { LoadSkin(doc, path_); }), FailureKind::Read)
        << "the load should fail with the read error";
    EXPECT_EQ(doc.state(), LoadState::Failed);
    ASSERT_EQ(doc.entries().size(), 2u);  // the first picture loaded; the second ran short
    EXPECT_EQ(doc.entries()[0].picture.width(), 5);
}

}  // namespace
