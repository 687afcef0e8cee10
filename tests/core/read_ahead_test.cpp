// FileStream serves small reads from one page read ahead: every read must
// still give the file's bytes at the position, across the end of what was
// read ahead, and afresh after a seek when the file changed meanwhile.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return b;
}

struct ReadStep {
    uint64_t seekTo;              // where the reads start
    std::vector<size_t> lengths;  // consecutive reads from there
};

class ReadAheadTest : public ::testing::TestWithParam<ReadStep> {};

TEST_P(ReadAheadTest, ConsecutiveReadsGiveTheFilesBytes) {
    testsupport::TempDir dir;
    const Bytes file = pattern(20000);
    testsupport::writeFile(dir.file("f.bin"), file);
    skin::FileStream stream(dir.file("f.bin"), skin::FileStream::Mode::Read);
    stream.seek(static_cast<int64_t>(GetParam().seekTo), skin::SeekOrigin::Begin);
    uint64_t at = GetParam().seekTo;
    for (size_t length : GetParam().lengths) {
        Bytes got(length);
        stream.read(got.data(), got.size());
        EXPECT_EQ(got, Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + length)))
            << "read of " << length << " at " << at;
        at += length;
        EXPECT_EQ(stream.position(), at);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadAheadTest,
    ::testing::Values(ReadStep{.seekTo = 0, .lengths = {16, 4, 2, 2, 4096, 3}},  // small, then across the page
                      ReadStep{.seekTo = 4090, .lengths = {4, 4, 8000}},         // small reads across the page end
                      ReadStep{.seekTo = 100, .lengths = {5000, 2, 2}},          // a large read first
                      ReadStep{.seekTo = 19990, .lengths = {4, 6}}));            // up to the end of the file

// On Windows no other writer gets at a file open for reading (see
// windows_file_test.cpp), so it cannot change under the stream.
#ifndef _WIN32
TEST(ReadAheadChangeTest, ASeekReadsAFileChangedMeanwhileAfresh) {
    testsupport::TempDir dir;
    const std::string path = dir.file("f.bin");
    testsupport::writeFile(path, pattern(8192));
    skin::FileStream stream(path, skin::FileStream::Mode::Read);
    EXPECT_EQ(skin::readU32LE(stream), skin::loadU32LE(pattern(8192).data()));

    Bytes changed = pattern(8192);
    changed[0] ^= 0xFF;
    changed[4] ^= 0xFF;
    {
        skin::FileStream writer(path, skin::FileStream::Mode::Create);
        writer.write(changed.data(), changed.size());
        writer.close();
    }
    stream.seek(0, skin::SeekOrigin::Begin);
    EXPECT_EQ(skin::readU32LE(stream), skin::loadU32LE(changed.data()));
    EXPECT_EQ(skin::readU32LE(stream), skin::loadU32LE(changed.data() + 4));
    EXPECT_EQ(stream.size(), changed.size());
}

TEST(ReadAheadChangeTest, ReadsEndAtTheEndOfAFileThatShrank) {
    testsupport::TempDir dir;
    const std::string path = dir.file("f.bin");
    testsupport::writeFile(path, pattern(100));
    skin::FileStream stream(path, skin::FileStream::Mode::Read);
    unsigned char b[2];
    stream.read(b, 2);
    testsupport::writeFile(path, pattern(10));
    stream.seek(8, skin::SeekOrigin::Begin);
    stream.read(b, 2);
    EXPECT_EQ(stream.readSome(b, 2), 0u);
}
#endif

}  // namespace
