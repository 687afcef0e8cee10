/*
 * Lays out BMP images and whole skins byte by byte from described fields. The setters and add
 * methods of SkinBuilder only store values; build() reads them, changes nothing in the builder,
 * and can be called again after more is added. Records and directory entries are kept apart and
 * joined by record index, which lets entries share a record or a record go without an entry.
 * build() writes header and records first and the directory entries last, since an entry's offset
 * depends on where its record landed.
 */
#include "support/skin_builder.h"

#include <numeric>
#include <stdexcept>

#include "skin/bmp_header.h"
#include "skin/byte_stream.h"
#include "skin/skin_builder.h"
#include "support/test_support.h"

namespace testsupport {

namespace {
// Overwrites bytes already in the buffer; the caller must have sized it to hold at + 2 bytes. The
// append helpers below grow the buffer first and then store into the new end.
void putU16(std::vector<unsigned char>& b, size_t at, uint16_t v) { skin::storeU16LE(b.data() + at, v); }
void putU32(std::vector<unsigned char>& b, size_t at, uint32_t v) { skin::storeU32LE(b.data() + at, v); }
void appendU16(std::vector<unsigned char>& b, uint16_t v) {
    b.resize(b.size() + 2);
    putU16(b, b.size() - 2, v);
}
void appendU32(std::vector<unsigned char>& b, uint32_t v) {
    b.resize(b.size() + 4);
    putU32(b, b.size() - 4, v);
}
}  // namespace

// A row 3 pixels wide at 24 bits has 72 bits: (72 + 31) / 32 is 3 words, so 12 bytes. The 64-bit
// product keeps large widths from wrapping.
uint64_t bmpStride(uint32_t width, uint16_t bitsPerPixel) { return (uint64_t{bitsPerPixel} * width + 31) / 32 * 4; }

std::vector<unsigned char> makeBmp(const BmpSpec& spec) {
    // Depths up to 8 bits get a full colour table. 8 bits give 256 entries and pixels at 14 + 40 +
    // 1024 = 1078; 24 bits give none and pixels at 54.
    const uint32_t colours = spec.bitsPerPixel <= 8 ? (1u << spec.bitsPerPixel) : 0;
    const uint32_t pixelOffset = 14 + 40 + 4 * colours;
    // A negative height marks a BMP stored top row first; the sign stays in the header field,
    // while the sizes need the number of rows.
    const uint64_t rows = static_cast<uint32_t>(spec.height < 0 ? -spec.height : spec.height);
    const uint64_t imageSize = bmpStride(static_cast<uint32_t>(spec.width), spec.bitsPerPixel) * rows;
    // Without this check the unsigned subtraction below would wrap to a huge size.
    if (spec.missingBytes > imageSize) throw std::invalid_argument("more bytes missing than rows hold");
    const uint64_t fileSize = pixelOffset + imageSize - spec.missingBytes + spec.extraBytes;

    std::vector<unsigned char> b;
    b.reserve(static_cast<size_t>(fileSize));
    // BITMAPFILEHEADER (14 bytes)
    b.push_back('B');
    b.push_back('M');
    // This field holds the real length, cut and extra bytes included. The image-size field further
    // down keeps the size of the complete rows, so with missingBytes set it claims more than the
    // file holds.
    appendU32(b, spec.zeroSizeFields ? 0 : static_cast<uint32_t>(fileSize));
    appendU32(b, 0);
    appendU32(b, pixelOffset);
    // BITMAPINFOHEADER (40 bytes)
    appendU32(b, 40);
    appendU32(b, static_cast<uint32_t>(spec.width));
    appendU32(b, static_cast<uint32_t>(spec.height));
    appendU16(b, 1);
    appendU16(b, spec.bitsPerPixel);
    appendU32(b, spec.compression);
    appendU32(b, spec.zeroSizeFields ? 0 : static_cast<uint32_t>(imageSize));
    appendU32(b, 2835);
    appendU32(b, 2835);
    appendU32(b, 0);
    appendU32(b, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        const auto c = static_cast<unsigned char>(i * 37 + spec.seed);
        b.insert(b.end(), {c, static_cast<unsigned char>(c ^ 0x5A), static_cast<unsigned char>(c + 11), 0});
    }
    // The pattern runs through the padding at the end of each row too, so padding bytes are
    // generally not zero.
    for (uint64_t i = 0; i < imageSize - spec.missingBytes; ++i) {
        b.push_back(static_cast<unsigned char>(i * 13 + spec.seed));
    }
    for (size_t i = 0; i < spec.extraBytes; ++i) b.push_back(static_cast<unsigned char>(0xE0 + i));
    return b;
}

// Index 2 gives 0xFF020406. Up to index 85 the low three bytes are 3, 2 and 1 times the index with
// no carry between them, so the index can be read straight from the red byte.
uint32_t rleColour(unsigned index) { return 0xFF000000u + index * 0x010203u; }

std::vector<unsigned char> makeRleBmp(int32_t width, int32_t height, uint16_t bitsPerPixel,
                                      const std::vector<unsigned char>& data, uint32_t colours) {
    const uint32_t pixelOffset = 14 + 40 + 4 * colours;
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    appendU32(b, static_cast<uint32_t>(pixelOffset + data.size()));
    appendU32(b, 0);
    appendU32(b, pixelOffset);
    appendU32(b, 40);
    appendU32(b, static_cast<uint32_t>(width));
    appendU32(b, static_cast<uint32_t>(height));
    appendU16(b, 1);
    appendU16(b, bitsPerPixel);
    // Compression 2 is RLE4 and 1 is RLE8; a depth other than 4 is written as RLE8.
    appendU32(b, bitsPerPixel == 4 ? 2 : 1);
    appendU32(b, static_cast<uint32_t>(data.size()));
    appendU32(b, 2835);
    appendU32(b, 2835);
    appendU32(b, colours);
    appendU32(b, 0);
    // The fourth byte of a colour table entry is reserved, so the alpha is masked off.
    // Little-endian storage then gives the blue, green, red order the format wants.
    for (uint32_t i = 0; i < colours; ++i) appendU32(b, rleColour(i) & 0x00FFFFFFu);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

skin::PictureId testId(size_t index) {
    skin::PictureId id;
    for (size_t k = 0; k < id.size(); ++k) id[k] = static_cast<unsigned char>(index * 7 + k * 16 + 1);
    // The other bytes repeat every 256 indexes, so this one holds the next 8 bits of the index.
    // Indexes 0 and 256 both start with byte 1, but differ here as 0 and 1.
    id[15] = static_cast<unsigned char>(index >> 8);
    return id;
}

std::string BuiltSkin::writeTo(const std::string& path) const {
    writeFile(path, bytes);
    return path;
}

SkinBuilder& SkinBuilder::objects(uint16_t count) {
    objectCount_ = count;
    return *this;
}
SkinBuilder& SkinBuilder::headerWord(uint32_t word) {
    headerWord_ = word;
    return *this;
}
SkinBuilder& SkinBuilder::paddingBeforeData(uint32_t bytes) {
    padding_ = bytes;
    return *this;
}
SkinBuilder& SkinBuilder::dataStartField(uint32_t value) {
    dataStartField_ = value;
    return *this;
}
SkinBuilder& SkinBuilder::pictureCountField(uint16_t value) {
    pictureCountField_ = value;
    return *this;
}
SkinBuilder& SkinBuilder::gapBetweenRecords(uint32_t bytes) {
    gap_ = bytes;
    return *this;
}
SkinBuilder& SkinBuilder::placement(std::vector<size_t> recordOrder) {
    placement_ = std::move(recordOrder);
    return *this;
}
SkinBuilder& SkinBuilder::trailing(std::vector<unsigned char> bytes) {
    trailing_ = std::move(bytes);
    return *this;
}

size_t SkinBuilder::addRecord(RecordSpec record) {
    records_.push_back(std::move(record));
    return records_.size() - 1;
}

SkinBuilder& SkinBuilder::addEntry(size_t record, std::optional<skin::PictureId> id) {
    // The default identifier comes from the entry's own position, not the record's, so two entries
    // sharing a record still get different identifiers.
    entries_.push_back({id.value_or(testId(entries_.size())), record, 0});
    return *this;
}

SkinBuilder& SkinBuilder::addRawEntry(uint32_t recordOffset, std::optional<skin::PictureId> id) {
    entries_.push_back({id.value_or(testId(entries_.size())), std::nullopt, recordOffset});
    return *this;
}

SkinBuilder& SkinBuilder::addPicture(const BmpSpec& spec) {
    RecordSpec r;
    r.bmp = makeBmp(spec);
    r.width = static_cast<uint16_t>(spec.width);
    r.height = static_cast<uint16_t>(spec.height < 0 ? -spec.height : spec.height);
    return addEntry(addRecord(std::move(r)));
}

SkinBuilder& SkinBuilder::addBmp(std::vector<unsigned char> bmp, std::optional<skin::PictureId> id) {
    RecordSpec r;
    // The header must be read before bmp is moved into the record below, which may leave it empty.
    const std::optional<skin::bmp::DecoderReading> reading =
        skin::bmp::ReadForDecoder(skin::bmp::ReadHeaderFields(bmp.data(), bmp.size()));
    if (reading) {
        r.width = static_cast<uint16_t>(reading->width);
        r.height = static_cast<uint16_t>(reading->height);
    }
    r.bmp = std::move(bmp);
    return addEntry(addRecord(std::move(r)), id);
}

BuiltSkin SkinBuilder::build() const {
    BuiltSkin out;
    // The directory's room follows the entries really added. An overridden count or data start
    // changes only the value written in the header, not where anything is placed.
    const uint64_t directoryEnd =
        skin::pictureDirectoryOffset(objectCount_) + skin::kPictureEntrySize * entries_.size();
    const uint64_t trueDataStart = directoryEnd + padding_;
    out.dataStart = dataStartField_.value_or(static_cast<uint32_t>(trueDataStart));

    std::vector<unsigned char>& b = out.bytes;
    b.resize(static_cast<size_t>(trueDataStart));
    // Every byte the loader does not interpret gets a recognisable value, so
    // tests see whether it is carried.
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(0x80 ^ (i * 29));
    skin::THead head;
    head.pictureCount = pictureCountField_.value_or(static_cast<uint16_t>(entries_.size()));
    head.headerWord = headerWord_;
    head.dataStart = out.dataStart;
    head.objectCount = objectCount_;
    // Must come after the pattern fill, which would otherwise overwrite the header.
    skin::StoreSkinHeader(b.data(), head);

    std::vector<size_t> order(records_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The order is used as given: a record left out is not written and keeps position 0, and one
    // named twice is written twice, with entries pointing at the last copy. An index with no
    // record makes at() throw.
    if (placement_) order = *placement_;
    out.recordPositions.assign(records_.size(), 0);
    for (size_t n = 0; n < order.size(); ++n) {
        if (n > 0) b.insert(b.end(), gap_, 0xAA);
        const RecordSpec& r = records_.at(order[n]);
        out.recordPositions[order[n]] = b.size();
        skin::RecordHeader header;
        header.marker = r.marker;
        // The default counts 4 bytes on top of the BMP, so a 100-byte BMP gives 104.
        header.length = r.lengthField.value_or(static_cast<uint32_t>(4 + r.bmp.size()));
        header.width = r.width;
        header.height = r.height;
        b.resize(b.size() + skin::kRecordHeaderSize);
        skin::StoreRecordHeader(b.data() + b.size() - skin::kRecordHeaderSize, header);
        b.insert(b.end(), r.bmp.begin(), r.bmp.end());
    }
    b.insert(b.end(), trailing_.begin(), trailing_.end());

    // A record at 200 with data start 160 gets offset 40. If the data start field is set to 300,
    // 200 - 300 wraps to 0xFFFFFF9C, which leads back to 200 when added in 32 bits. A raw entry's
    // value is written untouched.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const size_t at = static_cast<size_t>(skin::directoryEntryOffset(objectCount_, i));
        // Offsets count from the data-start value written, wrapping at 4 GiB.
        const uint32_t offset =
            e.record ? static_cast<uint32_t>(out.recordPositions.at(*e.record) - out.dataStart) : e.rawOffset;
        skin::StoreDirectoryEntry(b.data() + at, skin::DirectoryEntry{.identifier = e.id, .recordOffset = offset});
    }
    return out;
}

}  // namespace testsupport
