#include "skin/extractor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "skin/checked_math.h"
#include "skin/failure.h"

namespace skin {

namespace {

// Copies the BMP image of one record into its own file. A record that runs
// short leaves no partial file behind.
void extractRecord(ByteStream& skinFile, uint32_t dataStart, const PictureEntry& entry,
                   const std::string& target) {
    // The format adds the two as 32-bit values; the sum wraps at 4 GiB.
    const uint64_t record = wrappingAdd32(dataStart, entry.recordOffset);
    skinFile.seek(static_cast<int64_t>(record + kRecordMarkerSize), SeekOrigin::Begin);
    const uint32_t recordLength = readU32LE(skinFile);
    readU16LE(skinFile);  // width and height: the BMP carries its own
    readU16LE(skinFile);
    // The length counts the width and height fields (4 bytes) plus the BMP.
    if (recordLength < 4) throw readError();

    FileStream out(target, FileStream::Mode::Create);
    try {
        out.copyFrom(skinFile, recordLength - 4u);
        out.close();
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        throw;
    }
}

}  // namespace

void ExtractAllPictures(const SkinDocument& doc, ByteStream& skinFile, const std::string& folder,
                        SkinObserver& observer) {
    // Only the entries the load filled: after a refused or part-way load the
    // header's picture count promises more than the table holds.
    const size_t count = std::min(doc.entries.size(), kMaxPictures);
    observer.progressRange(0, static_cast<int>(count), 0);

    // Most often the folder exists already. A folder that cannot be made
    // shows up as the first picture file that cannot be created.
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);

    const std::filesystem::path base(folder);
    for (size_t i = 0; i < count; ++i) {
        const std::string target = (base / (DisplayName(i) + ".bmp")).string();
        extractRecord(skinFile, doc.head.dataStart, doc.entries[i], target);
        observer.progressPosition(static_cast<int>(i));
    }
}

}  // namespace skin
