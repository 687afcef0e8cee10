#pragma once
// Every picture of a skin as a file of its own in one folder. Extract All
// Images, gcftool extract (which streams) and the PNG export all write
// through here: this makes the folder, names the files after the picture
// list and decides which pictures get a file after a load that failed
// part-way, so that they cannot differ. A caller supplies only the bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/observer.h"
#include "skin/picture_table.h"

namespace skin {

// The extension of an extracted stored image's file.
inline constexpr std::string_view kStoredPictureExtension = ".bmp";

class PictureFolder {
public:
    // Makes folder, with every level that is missing (most often it exists
    // already). One that cannot be made is reported by the first write:
    // "Cannot create file <folder>/Img-1.bmp", with the reason "its folder
    // <folder> cannot be made: Read-only file system".
    PictureFolder(const std::string& folder, std::string_view extension);

    // folder/Img-N<extension>, N the picture's number in the picture list.
    std::string fileOf(size_t index) const;

    // Writes the file of picture index through fill, replacing a file of
    // that name. The file appears only complete. The files are copies of
    // what a skin keeps, so they are not synced one by one.
    void write(size_t index, const std::function<void(ByteStream&)>& fill);

    // Refuses, before anything is written, a folder where the file of one
    // of the pictures from from to count would replace a file being read
    // (the skin itself, stored as Img-7.bmp in the folder, or linked there):
    // "Cannot create file <path>: it is the skin being read". Each write
    // checks its own file too. The first write then removes what killed runs
    // left for the files of the first count pictures (RemoveLeftoverTemporaryFiles).
    void requireNoneBeingRead(size_t count, size_t from = 0);

    // Files written so far.
    size_t written() const { return written_; }

private:
    bool ours(const std::string& name) const;

    std::filesystem::path folder_;
    std::string extension_;
    size_t written_ = 0;
    std::string folderFailure_;  // why the folder could not be made; empty when it is there
    size_t count_ = 0;           // pictures whose files may be written
    bool leftoversRemoved_ = false;
};

// Copies the stored BMP image of each listed entry from index from on, byte
// for byte as skinFile holds it, into its file, and reports the progress
// position after each. Each record is read again from the skin file,
// whatever the load made of it: after a load that failed part-way the list
// ends with the picture the load failed at, which gets its file when its
// record reads whole (the load failed normalising or decoding it) and raises
// the read error otherwise, after the files before it were written.
void WriteStoredPictures(PictureFolder& folder, ByteStream& skinFile, uint32_t dataStart,
                         const std::vector<PictureEntry>& entries, size_t from, SkinObserver& observer);

// Writes the decoded picture of each listed entry through encode, and
// reports the progress position after each. An entry whose picture never
// decoded (the picture a load failed at) gets no file.
void WriteDecodedPictures(PictureFolder& folder, const std::vector<PictureEntry>& entries,
                          const std::function<void(const Bitmap&, ByteStream&)>& encode, SkinObserver& observer);

}  // namespace skin
