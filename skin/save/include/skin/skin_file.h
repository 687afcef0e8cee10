#pragma once
// A skin read one picture at a time, for the commands that compare two or
// three skins: memory stays that of the pictures in hand, whatever the
// skins' sizes. SkinFile::open walks the header, the directory and every
// record's header with the load's checks and failures, reading no picture;
// each picture is then read again from the file and decoded as the load
// decodes it when asked (loadEntry), so a picture that would fail the load
// fails there. A skin opened this way that was compared without failure
// would have loaded completely.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/files_being_read.h"
#include "skin/picture_table.h"
#include "skin/skin_loader.h"

namespace skin {

// A skin's entries as the load lists them, without their pictures; each
// picture is read when asked and held only by the entry returned.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual const std::vector<PictureEntry>& entries() const = 0;
    // Entry index with its stored picture decoded as LoadSkin decodes it.
    // Raises "List index out of bounds (index)" beyond the entries.
    virtual PictureEntry loadEntry(size_t index) const = 0;
    // Entry index and other's entry otherIndex, each as loadEntry gives it
    // (and failing as it fails them, this source's first).
    virtual std::pair<PictureEntry, PictureEntry> loadPair(size_t index, const PictureSource& other,
                                                           size_t otherIndex) const {
        PictureEntry mine = loadEntry(index);
        return {std::move(mine), other.loadEntry(otherIndex)};
    }
};

class SkinFile final : public PictureSource {
public:
    // Opens the skin at path and walks it without its pictures. Answers
    // CannotOpen and TooManyPictures as LoadSkin does, and raises the load's
    // read failures of the header, the directory and the records' headers
    // and lengths.
    LoadResult open(const std::string& path);

    const std::string& path() const { return path_; }
    const THead& head() const { return head_; }
    uint64_t size() const { return size_; }
    const std::vector<PictureEntry>& entries() const override { return entries_; }
    // Also raises the load's decode failure of the picture, and the read
    // error when its record no longer holds the fields the walk read.
    PictureEntry loadEntry(size_t index) const override;
    // With other a SkinFile too, the two records are read side by side a
    // piece at a time while those pieces are in the processor's cache: when
    // they hold the same bytes, other's entry shares this entry's picture
    // and its bytes are never held whole. A pair that differs reads other's
    // record again, whole.
    std::pair<PictureEntry, PictureEntry> loadPair(size_t index, const PictureSource& other,
                                                   size_t otherIndex) const override;
    // The skin's file, for reading what lies before the pictures.
    ByteStream& stream() const;
    // Whether the file, and the file its path leads to, are still the file
    // walked, not changed in any byte since.
    bool unchanged() const;
    // Raises "The skin file has changed since it was opened; it cannot be
    // saved." unless unchanged().
    void requireUnchanged() const;

private:
    // Room for a picture's bytes, used again once no picture holds it: a
    // walk over many large pictures then neither maps nor clears new memory
    // for each.
    struct Room {
        std::unique_ptr<unsigned char[]> bytes;
        size_t capacity = 0;
    };
    std::shared_ptr<Room> freeRoom(size_t size) const;
    // The BMP length the walk read for entry index.
    size_t bmpLengthOf(size_t index) const;
    // Reads n bytes of entry index's record, its header first, into to and
    // checks the header still is the one the walk read.
    void readRecordStart(size_t index, unsigned char* to, size_t n) const;
    // Reads n bytes of entry index's BMP from its byte from on.
    void readBmpPart(size_t index, size_t from, unsigned char* to, size_t n) const;

    std::string path_;
    mutable std::vector<std::shared_ptr<Room>> rooms_;
    mutable std::unique_ptr<unsigned char[]> piece_;  // the other record's piece, in loadPair
    mutable std::optional<FileStream> file_;
    std::optional<FileStamp> stamp_;
    THead head_;
    uint64_t size_ = 0;
    std::vector<PictureEntry> entries_;
};

}  // namespace skin
