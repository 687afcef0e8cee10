/*
 * Checks the memory and file streams through the little-endian helpers and copyFrom, and checks
 * that failures carry the expected kind. A stream has one position shared by reading, writing and
 * seeking, so the tests write, seek and then read back. The file tests work in a temporary folder
 * and close the writer before the file is opened again.
 */
#include "skin/byte_stream.h"

#include <gtest/gtest.h>

#include "skin/failure.h"
#include "support/failure_capture.h"
#include "support/test_support.h"

using namespace skin;
using testsupport::captureFailure;
using testsupport::failureKindOf;

namespace {

TEST(MemoryStreamTest, ReadsWritesAndSeeksFromBothEnds) {
    MemoryStream s;
    writeU32LE(s, 0x04030201);
    writeU16LE(s, 0x0605);
    EXPECT_EQ(s.size(), 6u);
    // The offset is added to the size: -2 on 6 bytes gives 4, which seek returns as the new
    // absolute position.
    EXPECT_EQ(s.seek(-2, SeekOrigin::End), 4u);
    EXPECT_EQ(readU16LE(s), 0x0605);
    s.seek(0, SeekOrigin::Begin);
    EXPECT_EQ(readU32LE(s), 0x04030201u);
    EXPECT_EQ(s.bytes(), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

TEST(MemoryStreamTest, WritingPastTheEndFillsTheGapWithZeros) {
    MemoryStream s;
    s.seek(3, SeekOrigin::Begin);
    unsigned char b = 9;
    s.write(&b, 1);
    EXPECT_EQ(s.bytes(), (std::vector<unsigned char>{0, 0, 0, 9}));
}

TEST(MemoryStreamTest, ShortReadIsAReadError) {
    MemoryStream s({1, 2, 3});
    EXPECT_EQ(failureKindOf([&] { readU32LE(s); }), FailureKind::Read);
    // A position before the start has the same kind as a short read, though no byte is read.
    EXPECT_EQ(failureKindOf([&] { s.seek(-1, SeekOrigin::Begin); }), FailureKind::Read);
}

TEST(CopyFromTest, CopiesExactlyTheNextNBytes) {
    MemoryStream src({1, 2, 3, 4, 5});
    src.seek(1, SeekOrigin::Begin);
    MemoryStream dst;
    // Copying starts at the source's position: from 1, three bytes take it to 4 and leave the 5
    // unread.
    dst.copyFrom(src, 3);
    EXPECT_EQ(dst.bytes(), (std::vector<unsigned char>{2, 3, 4}));
    EXPECT_EQ(src.position(), 4u);
}

TEST(CopyFromTest, ShortSourceFailsBeforeAnythingIsCopied) {
    MemoryStream src({1, 2, 3});
    MemoryStream dst;
    // A length near 4 GiB (or far beyond) must not size any buffer.
    EXPECT_EQ(failureKindOf([&] { dst.copyFrom(src, 0xFFFFFFFFull); }), FailureKind::Read);
    EXPECT_EQ(failureKindOf([&] { dst.copyFrom(src, UINT64_MAX); }), FailureKind::Read);
    // The three bytes that were available must not be copied either, and the source must not
    // advance.
    EXPECT_EQ(dst.size(), 0u);
    EXPECT_EQ(src.position(), 0u);
}

TEST(FileStreamTest, CreateWriteReopenRead) {
    testsupport::TempDir dir;
    std::string path = dir.file("a.bin");
    {
        FileStream out(path, FileStream::Mode::Create);
        writeU32LE(out, 0xDEADBEEF);
        out.seek(0, SeekOrigin::Begin);  // back-patching goes through the buffer
        writeU16LE(out, 0x1111);
        out.close();
    }
    FileStream in(path, FileStream::Mode::Read);
    EXPECT_EQ(in.size(), 4u);
    // The patch replaced the two low bytes, which come first in little-endian order, so 0xBEEF
    // became 0x1111 and the size stayed 4.
    EXPECT_EQ(readU32LE(in), 0xDEAD1111u);
    EXPECT_EQ(failureKindOf([&] { readU16LE(in); }), FailureKind::Read);
}

TEST(FileStreamTest, OpenAndCreateFailuresNameTheFile) {
    testsupport::TempDir dir;
    std::string missing = dir.file("missing.gcf");
    const auto notOpened = captureFailure([&] { FileStream s(missing, FileStream::Mode::Read); });
    // Stops the test here when nothing was thrown, since the lines below dereference the result.
    ASSERT_TRUE(notOpened);
    EXPECT_EQ(notOpened->kind(), FailureKind::Open);
    EXPECT_EQ(std::string(notOpened->what()), "Cannot open file " + missing);
    std::string inMissingFolder = dir.file("no/such/x.gcf");
    const auto notCreated = captureFailure([&] { FileStream s(inMissingFolder, FileStream::Mode::Create); });
    ASSERT_TRUE(notCreated);
    EXPECT_EQ(notCreated->kind(), FailureKind::Create);
    EXPECT_EQ(std::string(notCreated->what()), "Cannot create file " + inMissingFolder);
    // A folder is not a readable file.
    EXPECT_EQ(failureKindOf([&] { FileStream s(dir.path().string(), FileStream::Mode::Read); }), FailureKind::Open);
}

TEST(FileStreamTest, LargeWritesBypassTheBufferInOrder) {
    testsupport::TempDir dir;
    std::string path = dir.file("big.bin");
    std::vector<unsigned char> big(300000);
    // The values repeat only every 256 bytes, so a block shifted by any other distance fails the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 7);
    {
        FileStream out(path, FileStream::Mode::Create);
        unsigned char head = 0xAA;
        // This byte must reach the file before the large block that follows it.
        out.write(&head, 1);
        out.write(big.data(), big.size());
        out.close();
    }
    auto back = testsupport::readFile(path);
    ASSERT_EQ(back.size(), big.size() + 1);
    EXPECT_EQ(back[0], 0xAA);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), back.begin() + 1));
}

}  // namespace
