#include "skin/picture_folder.h"

#include <algorithm>
#include <system_error>

#include "skin/failure.h"
#include "skin/skin_format.h"
#include "skin/temporary_file.h"
#include "skin/utf8_path.h"

namespace skin {

PictureFolder::PictureFolder(const std::string& folder, std::string_view extension)
    : folder_(PathFromUtf8(folder)), extension_(extension) {
    // Most often the folder exists already. One that cannot be made (a
    // read-only file system, a parent that is not writable or is a file) is
    // refused here with the system's reason, naming the folder.
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (!error) return;
    std::error_code ignored;
    if (std::filesystem::exists(folder_, ignored) && !std::filesystem::is_directory(folder_, ignored))
        throw cannotCreate(folder, "it is a file, not a folder");
    throw cannotCreate(folder, error.message());
}

std::string PictureFolder::fileOf(size_t index) const {
    return Utf8FromPath(folder_ / PathFromUtf8(DisplayName(index) + extension_));
}

void PictureFolder::write(size_t index, const std::function<void(ByteStream&)>& fill) {
    WriteFileReplacing(fileOf(index), fill, Durability::Unsynced);
    ++written_;
}

void WriteStoredPictures(PictureFolder& folder, ByteStream& skinFile, uint32_t dataStart,
                         const std::vector<PictureEntry>& entries, size_t from, SkinObserver& observer) {
    // Never beyond the table, whatever a header promised.
    const size_t count = std::min(entries.size(), kMaxPictures);
    for (size_t i = from; i < count; ++i) {
        const RecordHeader header = ReadRecordHeader(skinFile, RecordPosition(dataStart, entries[i].recordOffset));
        const uint64_t bmpLength = RequireBmpLength(header, skinFile);
        folder.write(i, [&](ByteStream& out) { out.copyFrom(skinFile, bmpLength); });
        observer.progressPosition(static_cast<int>(i));
    }
}

void WriteDecodedPictures(PictureFolder& folder, const std::vector<PictureEntry>& entries,
                          const std::function<void(const Bitmap&, ByteStream&)>& encode, SkinObserver& observer) {
    const size_t count = std::min(entries.size(), kMaxPictures);
    for (size_t i = 0; i < count; ++i) {
        const Bitmap& picture = entries[i].picture;
        if (!picture.empty()) folder.write(i, [&](ByteStream& out) { encode(picture, out); });
        observer.progressPosition(static_cast<int>(i));
    }
}

}  // namespace skin
