#include "skin/extractor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "skin/failure.h"
#include "skin/skin_format.h"
#include "skin/temporary_file.h"
#include "skin/utf8_path.h"

namespace skin {

namespace {

// Copies the BMP image of one record into its own file. The file appears only
// complete; a record that runs short leaves nothing behind. The files are
// copies of records the skin keeps, so they are not synced one by one.
void extractRecord(ByteStream& skinFile, uint32_t dataStart, const PictureEntry& entry,
                   const std::string& target) {
    const RecordHeader header = ReadRecordHeader(skinFile, RecordPosition(dataStart, entry.recordOffset));
    const uint64_t bmpLength = RequireBmpLength(header, skinFile);
    WriteFileReplacing(
        target, [&](ByteStream& out) { out.copyFrom(skinFile, bmpLength); }, Durability::Unsynced);
}

}  // namespace

void ExtractAllPictures(const SkinDocument& doc, ByteStream& skinFile, const std::string& folder,
                        SkinObserver& observer) {
    // Only the entries the load filled: after a refused or part-way load the
    // header's picture count promises more than the table holds.
    const size_t count = std::min(doc.entries().size(), kMaxPictures);
    observer.progressRange(0, static_cast<int>(count), 0);

    // Most often the folder exists already. A folder that cannot be made
    // shows up as the first picture file that cannot be created.
    std::error_code ignored;
    const std::filesystem::path base = PathFromUtf8(folder);
    std::filesystem::create_directory(base, ignored);

    for (size_t i = 0; i < count; ++i) {
        const std::string target = Utf8FromPath(base / (DisplayName(i) + ".bmp"));
        extractRecord(skinFile, doc.head().dataStart, doc.entries()[i], target);
        observer.progressPosition(static_cast<int>(i));
    }
}

}  // namespace skin
