// Skins beyond 2 GiB: record positions between 2^31 and 2^32 are reached with
// 64-bit file positions by the loader and the extractor. The files are sparse
// (sized without writing, records written after seeks), so only a few
// kilobytes ever reach the disk.

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <winioctl.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "support/failure_capture.h"
#include "support/recording_observer.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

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

// Makes path an empty file that the file system keeps sparse, so that sizing
// it to 4 GiB writes nothing. False when it cannot.
bool createSparseFile(const std::string& path) {
#ifdef _WIN32
    const HANDLE h = CreateFileW(skin::PathFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD unused = 0;
    const bool sparse = DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr) != 0;
    CloseHandle(h);
    return sparse;
#else
    // Files on Linux are sparse where nothing was written.
    return std::ofstream(skin::PathFromUtf8(path), std::ios::binary).good();
#endif
}

// Bytes the file takes on the disk, where the system tells.
std::optional<uint64_t> allocatedBytes(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return uint64_t(st.st_blocks) * 512;
#endif
}

// Writes a skin whose directory lists the pictures in the given order and
// whose records lie at their positions, the file being fileSize bytes long.
// The file is written with the standard library's streams, not the core's,
// so that a fault in the core's 64-bit positions cannot hide itself by
// writing and reading the same wrong place. Returns false when the file
// system will not hold such a file sparsely.
bool writeSparseSkin(const std::string& path, const std::vector<PlacedPicture>& pictures, uint64_t fileSize) {
    if (!createSparseFile(path)) return false;
    std::error_code sized;
    std::filesystem::resize_file(skin::PathFromUtf8(path), fileSize, sized);
    if (sized) return false;
    std::fstream file(skin::PathFromUtf8(path), std::ios::in | std::ios::out | std::ios::binary);
    auto put = [&file](uint64_t at, const Bytes& bytes) {
        file.seekp(static_cast<std::streamoff>(at));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write the sparse skin");
    };

    // header (44 bytes), no objects, then 20-byte directory entries
    const auto count = static_cast<uint16_t>(pictures.size());
    const uint32_t dataStart = static_cast<uint32_t>(pictureDirectoryOffset(0) + kPictureEntrySize * count);
    Bytes head(dataStart, 0);
    storeU16LE(head.data() + kPictureCountOffset, count);
    storeU32LE(head.data() + kDataStartOffset, dataStart);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PictureId id = testId(i);
        std::copy(id.begin(), id.end(), head.begin() + static_cast<ptrdiff_t>(pictureDirectoryOffset(0) + 20 * i));
        storeU32LE(head.data() + recordOffsetFieldOffset(0, i),
                   static_cast<uint32_t>(pictures[i].position - dataStart));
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
    file.close();
    // A file cut short of its last record ends inside it.
    std::filesystem::resize_file(skin::PathFromUtf8(path), fileSize);
    const std::optional<uint64_t> allocated = allocatedBytes(path);
    return (!allocated || *allocated < kMaxAllocatedBytes) &&
           std::filesystem::file_size(skin::PathFromUtf8(path)) == fileSize;
}

class LargeSkinTest : public ::testing::Test {
protected:
    // Directory order differs from file order: the last entry's record comes first.
    void SetUp() override {
        pictures_ = {
            {.position = kTwoGiB + 4096 + 3, .bmp = makeBmp({.width = 5, .height = 3, .bitsPerPixel = 24, .seed = 11})},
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
