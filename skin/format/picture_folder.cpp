#include "skin/picture_folder.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "skin/failure.h"
#include "skin/files_being_read.h"
#include "skin/skin_format.h"
#include "skin/temporary_file.h"
#include "skin/utf8_path.h"

namespace skin {

PictureFolder::PictureFolder(const std::string& folder, std::string_view extension)
    : folder_(PathFromUtf8(folder)), extension_(extension) {
    // Most often the folder exists already. One that cannot be made (a
    // read-only file system, a parent that is not writable or is a file) is
    // reported by the first picture's file, which then cannot be created, with
    // the system's reason for the folder: a skin with no pictures needs none.
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (!error) return;
    std::error_code ignored;
    const bool isFile = std::filesystem::exists(folder_, ignored) && !std::filesystem::is_directory(folder_, ignored);
    folderFailure_ =
        "its folder " + folder + " cannot be made: " + (isFile ? "it is a file, not a folder" : error.message());
}

std::string PictureFolder::fileOf(size_t index) const {
    return Utf8FromPath(folder_ / PathFromUtf8(DisplayName(index) + extension_));
}

void PictureFolder::requireNoneBeingRead(size_t count, size_t from) {
    count_ = std::min(count, kMaxPictures);
    for (size_t i = from; i < count_; ++i) RequireNotBeingRead(fileOf(i));
}

// What killed runs left is looked for once, for every picture's name, so
// that a folder of thousands of pictures is read once, not once per picture.
void PictureFolder::write(size_t index, const std::function<void(ByteStream&)>& fill) {
    if (!folderFailure_.empty()) throw cannotCreate(fileOf(index), folderFailure_);
    if (!leftoversRemoved_) {
        RemoveLeftoverTemporaryFiles(Utf8FromPath(folder_), [this](const std::string& name) { return ours(name); });
        leftoversRemoved_ = true;
    }
    TemporaryFile file(fileOf(index), Leftovers::AlreadyRemoved);
    fill(file.stream());
    file.commit(Durability::Unsynced);
    ++written_;
}

// "Img-" + the number of a picture to be written + the extension.
bool PictureFolder::ours(const std::string& name) const {
    const std::string_view prefix = "Img-";
    if (name.size() <= prefix.size() + extension_.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension_.size(), extension_.size(), extension_) != 0)
        return false;
    const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - extension_.size());
    if (digits.size() > 4 || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const size_t number = std::stoul(std::string(digits));
    return number <= count_;
}

void WriteStoredPictures(PictureFolder& folder, ByteStream& skinFile, uint32_t dataStart,
                         const std::vector<PictureEntry>& entries, size_t from, SkinObserver& observer) {
    // Never beyond the table, whatever a header promised.
    const size_t count = std::min(entries.size(), kMaxPictures);
    folder.requireNoneBeingRead(count, from);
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
    folder.requireNoneBeingRead(count);
    for (size_t i = 0; i < count; ++i) {
        const Bitmap& picture = entries[i].picture;
        if (!picture.empty()) folder.write(i, [&](ByteStream& out) { encode(picture, out); });
        observer.progressPosition(static_cast<int>(i));
    }
}

}  // namespace skin
