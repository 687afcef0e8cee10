/*
 * Checks a skin's structure and collects what is wrong as findings instead of stopping at the
 * first problem. Only a file too short for the header ends the check at once. Otherwise the
 * header's positions are compared with each other and with the file size, then each directory
 * entry the file holds leads to its record, whose BMP goes on to the picture checks. Records that
 * lie wholly in the file leave their extents for a last pass that looks for overlaps.
 */
#include "skin/verify.h"

#include <algorithm>
#include <optional>

#include "skin/picture_table.h"
#include "skin/skin_format.h"
#include "skin_bounds.h"
#include "verify_bmp.h"

namespace skin {

namespace {

// A record's bytes in the file: [start, end), marker to the last BMP byte.
struct Extent {
    uint64_t start, end;
    size_t picture;
};

std::string text(uint64_t v) { return std::to_string(v); }

// Checks the record of directory entry i; returns its extent when the record
// lies wholly within the file.
std::optional<Extent> verifyRecord(ByteStream& skin, uint64_t fileSize, uint32_t dataStart, const DirectoryEntry& entry,
                                   size_t i, std::vector<Finding>& findings) {
    // The sum can wrap: data start 0xFFFFFFF0 with offset 0x20 gives 0x10. Held in 64 bits, the
    // result can then take the header size without wrapping again.
    const uint64_t start = RecordPosition(dataStart, entry.recordOffset);  // the loader's 32-bit sum
    if (start + kRecordHeaderSize > fileSize) {
        findings.push_back({FindingKind::RecordPastEnd, i, detail::RecordHeaderPastEnd(start, fileSize)});
        return std::nullopt;
    }
    const RecordHeader header = ReadRecordHeader(skin, start);
    const std::optional<uint64_t> bmpLength = header.bmpLength();
    if (!bmpLength) {
        findings.push_back({FindingKind::RecordLengthTooSmall, i,
                            "record length " + text(header.length) + " is below 4: the loader reads nearly 4 GiB"});
        return std::nullopt;
    }
    const uint64_t end = start + kRecordHeaderSize + *bmpLength;  // 32-bit values: no overflow
    if (end > fileSize) {
        findings.push_back({FindingKind::RecordPastEnd, i, detail::RecordPastEnd(start, header.length, end, fileSize)});
        return std::nullopt;
    }
    // Offsets are unsigned, so only a wrapped sum comes out below the data start. The record is
    // still checked like the others.
    if (start < dataStart)
        findings.push_back({FindingKind::RecordBeforeDataStart, i,
                            "record at " + text(start) + " starts before the data start " + text(dataStart)});

    // Bounded by the file size, checked above.
    std::vector<unsigned char> bmp(static_cast<size_t>(*bmpLength));
    // The stream stands at the first BMP byte, where reading the record header left it.
    skin.read(bmp.data(), bmp.size());
    VerifyStoredPicture(i, header.width, header.height, std::move(bmp), findings);
    return Extent{start, end, i};
}

// Records may be shared by several entries (same start and end) but must not
// otherwise share bytes. One finding per record that reaches into an earlier one.
void findOverlaps(std::vector<Extent> extents, std::vector<Finding>& findings) {
    // Ordered by start, so each extent need only be compared with those before it. The picture
    // number breaks ties, so that among entries sharing a record the lowest is named.
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
        return a.start != b.start ? a.start < b.start : a.end != b.end ? a.end < b.end : a.picture < b.picture;
    });
    const Extent* reaching = nullptr;  // the extent so far reaching furthest
    for (const Extent& e : extents) {
        // Ends are exclusive: a record starting at 100 does not overlap one that ends at 100.
        if (reaching && e.start < reaching->end && !(e.start == reaching->start && e.end == reaching->end)) {
            findings.push_back({FindingKind::OverlappingRecords, e.picture,
                                "record " + text(e.start) + ".." + text(e.end) + " overlaps the record of " +
                                    DisplayName(reaching->picture) + " (" + text(reaching->start) + ".." +
                                    text(reaching->end) + ")"});
        }
        // Keeping the furthest end, not the previous extent, matters for nested records: after
        // 0..100 and 20..30, the record 50..60 misses the second but overlaps the first.
        if (!reaching || e.end > reaching->end) reaching = &e;
    }
}

}  // namespace

std::vector<Finding> VerifySkin(ByteStream& skin) {
    std::vector<Finding> findings;
    const uint64_t fileSize = skin.size();
    if (fileSize < kHeaderSize) {
        findings.push_back({FindingKind::TruncatedHeader, std::nullopt, detail::HeaderCutShort(fileSize)});
        return findings;
    }
    const THead head = ReadSkinHeader(skin);
    const uint16_t pictureCount = head.pictureCount;
    const uint32_t dataStart = head.dataStart;

    // The finding does not shorten the walk below, which still goes by the header's count.
    if (pictureCount > kMaxPictures)
        findings.push_back({FindingKind::TooManyPictures, std::nullopt,
                            "picture count " + text(pictureCount) + " exceeds " + text(kMaxPictures) +
                                ": the loader refuses the skin"});
    if (dataStart > fileSize)
        findings.push_back(
            {FindingKind::DataStartPastEnd, std::nullopt,
             "data start " + text(dataStart) + " lies past the end of the file (" + text(fileSize) + " bytes)"});
    const uint64_t directoryEnd = head.directoryEnd();
    if (directoryEnd > dataStart)
        findings.push_back(
            {FindingKind::DirectoryPastDataStart, std::nullopt,
             "the picture directory ends at " + text(directoryEnd) + ", past the data start " + text(dataStart)});
    if (directoryEnd > fileSize)
        findings.push_back(
            {FindingKind::DirectoryPastEnd, std::nullopt, detail::DirectoryPastEnd(directoryEnd, fileSize)});

    std::vector<Extent> extents;
    for (size_t i = 0; i < pictureCount; ++i) {
        const uint64_t entryOffset = directoryEntryOffset(head.objectCount, i);
        if (entryOffset + kPictureEntrySize > fileSize) break;  // reported above
        // Needed for each entry, because checking the previous record moved the stream away from
        // the directory.
        skin.seek(static_cast<int64_t>(entryOffset), SeekOrigin::Begin);
        const DirectoryEntry entry = ReadDirectoryEntry(skin);
        if (auto extent = verifyRecord(skin, fileSize, dataStart, entry, i, findings)) extents.push_back(*extent);
    }
    findOverlaps(std::move(extents), findings);
    return findings;
}

std::string FormatFinding(const Finding& finding) {
    // A finding without a picture concerns the whole skin; one for index 2 begins with "Img-3: ".
    return (finding.picture ? DisplayName(*finding.picture) : std::string("skin")) + ": " + finding.message;
}

}  // namespace skin
