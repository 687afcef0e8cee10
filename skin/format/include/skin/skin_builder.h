#pragma once
// A skin laid out from nothing, by the format's own writers: every program
// that makes a skin without opening one (the sample maker, the benchmarks'
// generators, the tests' builder) writes its header fields, directory
// entries and records through these, so that a skin made anywhere is laid
// out as WriteSkin lays one out.
//
// The pieces (StoreSkinHeader, StoreDirectoryEntry and skin_format.h's
// StoreRecordHeader) write any value, also one a sound skin would not hold;
// NewSkin puts them together into a sound skin.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/skin_format.h"

namespace skin {

// Writes the header's four interpreted fields (picture count, header word,
// data start, object count) at their places in the kHeaderSize bytes at
// header; head.path is not stored and every other byte is left as it is.
void StoreSkinHeader(unsigned char* header, const THead& head);

// The kPictureEntrySize bytes of a picture directory entry.
void StoreDirectoryEntry(unsigned char* to, const DirectoryEntry& entry);

using ObjectEntry = std::array<unsigned char, kObjectEntrySize>;

// A new skin written to a stream: the header region (header, object
// directory, picture directory) first, then one record per picture, back to
// back from the data start in the order added, each placed by
// RecordPlacement. The picture directory is written once every record is
// known (finish), so the stream must be able to seek back to its start.
class NewSkin {
public:
    // pictureCount pictures follow; leading holds the header's bytes before
    // the picture count, which no reader interprets (at most
    // kPictureCountOffset of them; the rest are 0). The data start follows
    // the picture directory directly. Raises std::invalid_argument for more
    // than kMaxPictures pictures or 65535 objects.
    NewSkin(ByteStream& out, uint16_t pictureCount, uint32_t headerWord, const std::vector<ObjectEntry>& objects = {},
            const std::vector<unsigned char>& leading = {});

    // Appends the record of the next picture (marker, length, the record's
    // width and height fields, the BMP) and keeps its directory entry.
    // Raises the placement's failures for a record out of reach, and
    // std::logic_error past pictureCount.
    void add(const PictureId& identifier, uint16_t width, uint16_t height, const unsigned char* bmp, size_t length);
    void add(const PictureId& identifier, uint16_t width, uint16_t height, const std::vector<unsigned char>& bmp) {
        add(identifier, width, height, bmp.data(), bmp.size());
    }

    // Writes the picture directory; every picture must have been added
    // (else std::logic_error). Leaves the stream at the end of the skin.
    void finish();

    uint32_t dataStart() const { return head_.dataStart; }

private:
    ByteStream& out_;
    THead head_;
    RecordPlacement placement_;
    std::vector<unsigned char> directory_;
    size_t added_ = 0;
};

// A whole skin of these pictures in memory, laid out by NewSkin.
struct NewPicture {
    PictureId identifier{};
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<unsigned char> bmp;
};
std::vector<unsigned char> BuildSkin(const std::vector<NewPicture>& pictures, uint32_t headerWord,
                                     const std::vector<ObjectEntry>& objects = {},
                                     const std::vector<unsigned char>& leading = {});

}  // namespace skin
