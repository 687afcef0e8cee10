#pragma once
// Builds skin files and BMP images in memory for tests, fuzz seeds and
// benchmarks. Every field can be set to a value a well-formed skin would not
// hold: records out of directory order, shared, with gaps, wrong lengths,
// other markers, and header values that disagree with the directory. The
// header fields, directory entries and record headers are written by the
// core's own writers (skin/skin_builder.h), as every skin made from nothing
// is.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/picture_table.h"

namespace testsupport {

// An uncompressed (or otherwise flagged) BMP with a 40-byte info header.
struct BmpSpec {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    size_t extraBytes = 0;        // bytes after the last row
    size_t missingBytes = 0;      // bytes cut from the end of the rows
    bool zeroSizeFields = false;  // file-size and image-size fields left 0
    unsigned char seed = 1;       // varies the pixel and colour bytes
};
std::vector<unsigned char> makeBmp(const BmpSpec& spec);
// A run-length encoded BMP (bitsPerPixel 8: RLE8, 4: RLE4) with a 40-byte
// info header, a colour table of `colours` entries (entry i is 0xFF000000 +
// i * 0x010203, so that a decoded index can be read back) and data as given,
// followed by extraBytes bytes; its image-size field holds the data's length.
std::vector<unsigned char> makeRleBmp(int32_t width, int32_t height, uint16_t bitsPerPixel,
                                      const std::vector<unsigned char>& data, uint32_t colours = 16);
// The colour makeRleBmp gives index i.
uint32_t rleColour(unsigned index);
// Row stride of a plain BMP: bits rounded up to 32-bit words, in bytes.
uint64_t bmpStride(uint32_t width, uint16_t bitsPerPixel);

// Identifier bytes that differ for every index.
skin::PictureId testId(size_t index);

struct RecordSpec {
    std::vector<unsigned char> bmp{};
    uint16_t width = 0;  // the record's own fields, not read from the BMP
    uint16_t height = 0;
    std::optional<uint32_t> lengthField{};  // default 4 + BMP length
    std::array<unsigned char, 3> marker{0x52, 0x43, 0x01};
};

// Where things ended up in a built skin.
struct BuiltSkin {
    std::vector<unsigned char> bytes;
    uint32_t dataStart = 0;                              // the header's field
    std::vector<uint64_t> recordPositions;               // file offset of each record, by record index
    std::string writeTo(const std::string& path) const;  // returns path
};

class SkinBuilder {
public:
    SkinBuilder& objects(uint16_t count);
    SkinBuilder& headerWord(uint32_t word);
    // Bytes between the end of the picture directory and the data start.
    SkinBuilder& paddingBeforeData(uint32_t bytes);
    // Header values written instead of the true ones. Record offsets are
    // computed against the data-start value written (32-bit wrap-around).
    SkinBuilder& dataStartField(uint32_t value);
    SkinBuilder& pictureCountField(uint16_t value);
    SkinBuilder& gapBetweenRecords(uint32_t bytes);
    // Records are laid out in this order of record indexes (default: added order).
    SkinBuilder& placement(std::vector<size_t> recordOrder);
    SkinBuilder& trailing(std::vector<unsigned char> bytes);

    // A record in the data area; returns its index.
    size_t addRecord(RecordSpec record);
    // A directory entry pointing at a record.
    SkinBuilder& addEntry(size_t record, std::optional<skin::PictureId> id = std::nullopt);
    // A directory entry with a raw record-offset value.
    SkinBuilder& addRawEntry(uint32_t recordOffset, std::optional<skin::PictureId> id = std::nullopt);
    // A record holding makeBmp(spec), width and height from the spec, and its entry.
    SkinBuilder& addPicture(const BmpSpec& spec);
    // A record holding bmp, width and height its own (decoded; 0 x 0 when it
    // does not decode), and its entry.
    SkinBuilder& addBmp(std::vector<unsigned char> bmp, std::optional<skin::PictureId> id = std::nullopt);

    BuiltSkin build() const;

private:
    struct Entry {
        skin::PictureId id;
        std::optional<size_t> record;
        uint32_t rawOffset = 0;
    };
    uint16_t objectCount_ = 0;
    uint32_t headerWord_ = 0x5A0B0C0D;
    uint32_t padding_ = 0;
    std::optional<uint32_t> dataStartField_;
    std::optional<uint16_t> pictureCountField_;
    uint32_t gap_ = 0;
    std::optional<std::vector<size_t>> placement_;
    std::vector<unsigned char> trailing_;
    std::vector<RecordSpec> records_;
    std::vector<Entry> entries_;
};

}  // namespace testsupport
