/*
 * Writes a new skin to a stream in one pass, then goes back once to fill in its picture directory.
 * The constructor fixes the counts and writes header, objects and a blank directory; each picture
 * added appends a record and notes its offset in memory; finishing writes the noted directory over
 * the blank one. The number of pictures added must equal the number announced, because that number
 * decides where the data starts.
 */
#include "skin/skin_builder.h"

#include <algorithm>
#include <stdexcept>

#include "skin/picture_table.h"

namespace skin {

void StoreSkinHeader(unsigned char* header, const THead& head) {
    storeU16LE(header + kPictureCountOffset, head.pictureCount);
    storeU32LE(header + kHeaderWordOffset, head.headerWord);
    storeU32LE(header + kDataStartOffset, head.dataStart);
    storeU16LE(header + kObjectCountOffset, head.objectCount);
}

void StoreDirectoryEntry(unsigned char* to, const DirectoryEntry& entry) {
    std::copy(entry.identifier.begin(), entry.identifier.end(), to);
    storeU32LE(to + kRecordOffsetField, entry.recordOffset);
}

namespace {

// The data start follows directly from the counts: 2 objects and 3 pictures give 44 + 20 x 2 + 20
// x 3 = 144.
THead newHead(uint16_t pictureCount, uint32_t headerWord, size_t objects) {
    if (pictureCount > kMaxPictures || objects > 0xFFFF)
        throw std::invalid_argument("too many objects or pictures for one skin");
    THead head;
    head.pictureCount = pictureCount;
    head.headerWord = headerWord;
    head.objectCount = static_cast<uint16_t>(objects);
    head.dataStart = static_cast<uint32_t>(head.directoryEnd());  // at most 44 + 20 x (65535 + 4096)
    return head;
}

}  // namespace

NewSkin::NewSkin(ByteStream& out, uint16_t pictureCount, uint32_t headerWord, const std::vector<ObjectEntry>& objects,
                 const std::vector<unsigned char>& leading)
    : out_(out), head_(newHead(pictureCount, headerWord, objects.size())), placement_(head_.dataStart) {
    // The leading bytes may fill the header only up to the picture count, so storing the fields
    // afterwards overwrites none of them.
    if (leading.size() > kPictureCountOffset)
        throw std::invalid_argument("leading bytes reach into the header's fields");
    std::vector<unsigned char> region(pictureDirectoryOffset(head_.objectCount), 0);
    std::copy(leading.begin(), leading.end(), region.begin());
    StoreSkinHeader(region.data(), head_);
    for (size_t i = 0; i < objects.size(); ++i)
        std::copy(objects[i].begin(), objects[i].end(), region.begin() + kHeaderSize + kObjectEntrySize * i);
    out_.write(region.data(), region.size());
    // Room for the directory, written by finish().
    directory_.assign(kPictureEntrySize * pictureCount, 0);
    // The zeros take up the directory's full length, so the first record lands right at the data
    // start.
    out_.write(directory_.data(), directory_.size());
}

void NewSkin::add(const PictureId& identifier, uint16_t width, uint16_t height, const unsigned char* bmp,
                  size_t length) {
    // One more picture would also store its entry beyond the end of directory_.
    if (added_ == head_.pictureCount) throw std::logic_error("more pictures added than the skin was made for");
    // Placed before anything is written: a record that does not fit throws and leaves the stream
    // as it was.
    const RecordPlacement::Placed placed = placement_.place(added_, length);
    RecordHeader record;
    record.length = placed.length;
    record.width = width;
    record.height = height;
    unsigned char header[kRecordHeaderSize];
    StoreRecordHeader(header, record);
    out_.write(header, sizeof header);
    out_.write(bmp, length);
    StoreDirectoryEntry(directory_.data() + kPictureEntrySize * added_,
                        DirectoryEntry{.identifier = identifier, .recordOffset = placed.offset});
    ++added_;
}

void NewSkin::finish() {
    if (added_ != head_.pictureCount) throw std::logic_error("fewer pictures added than the skin was made for");
    const uint64_t end = out_.position();
    // An absolute position, so the skin must have been started at position 0 of the stream.
    out_.seek(static_cast<int64_t>(pictureDirectoryOffset(head_.objectCount)), SeekOrigin::Begin);
    out_.write(directory_.data(), directory_.size());
    out_.seek(static_cast<int64_t>(end), SeekOrigin::Begin);
}

std::vector<unsigned char> BuildSkin(const std::vector<NewPicture>& pictures, uint32_t headerWord,
                                     const std::vector<ObjectEntry>& objects,
                                     const std::vector<unsigned char>& leading) {
    // Checked before the cast to 16 bits, which would turn 65537 pictures into 1.
    if (pictures.size() > kMaxPictures) throw std::invalid_argument("too many objects or pictures for one skin");
    MemoryStream out;
    NewSkin skin(out, static_cast<uint16_t>(pictures.size()), headerWord, objects, leading);
    for (const NewPicture& p : pictures) skin.add(p.identifier, p.width, p.height, p.bmp);
    skin.finish();
    return out.take();
}

}  // namespace skin
