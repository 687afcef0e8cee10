#pragma once
// Walking a skin without keeping its pictures: for commands that need each
// picture only until it has been checked (listing, extracting). The walk
// follows LoadSkin step for step (the same reads, checks and failures, the
// same entries filled) but reads each record into one reused buffer and lets
// it go once checked, so its memory stays that of the largest record.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/skin_loader.h"

namespace skin {

// What a walk found: the load's header values and entries, with no pictures.
struct SkinScan {
    THead head;
    uint64_t size = 0;                  // the skin's size in bytes
    bool headerRead = false;            // head holds the header's values (false: the file failed before them)
    std::vector<PictureEntry> entries;  // as the load lists them; after a failure the failing one is last
    size_t complete = 0;                // leading entries whose record passed the load's checks (and the visit)
    LoadState state = LoadState::Empty;
};

// One record that passed the load's checks.
struct ScannedRecord {
    size_t index = 0;
    const PictureEntry* entry = nullptr;
    // The stored BMP image as the file holds it (not normalised); null when
    // the entry shares the record of an earlier entry (sharesWith).
    const unsigned char* bmp = nullptr;
    size_t bmpLength = 0;
    std::optional<size_t> sharesWith;
};
using RecordVisitor = std::function<void(const ScannedRecord&)>;

// Walks the skin at path into scan (empty before), calling visit for each
// record in directory order once it passed the checks; the bytes are valid
// only during the call. The load results are returned as LoadSkin returns
// them; read and decode failures, and failures of visit, are raised with
// scan holding what was walked (state Failed).
LoadResult ScanSkin(SkinScan& scan, const std::string& path, SkinObserver& observer = silentObserver(),
                    const RecordVisitor& visit = nullptr);
// The same from an open stream.
LoadResult ScanSkin(SkinScan& scan, ByteStream& skin, SkinObserver& observer = silentObserver(),
                    const RecordVisitor& visit = nullptr);

// Extract All Images without loading the skin: writes each picture the load
// lists, as the file stores it, to folder/Img-N.bmp as soon as its record has
// passed the checks, into the folder that PictureFolder makes once the skin
// is open. After a load failure part-way, the picture it failed at is
// written as Extract All Images writes it after such a load
// (WriteStoredPictures), and the failure is raised; a damaged skin gives the
// same files as the window. Each file appears only complete.
struct ExtractScan {
    SkinScan scan;
    size_t extracted = 0;  // files written
};
LoadResult ScanAndExtract(ExtractScan& extraction, const std::string& path, const std::string& folder,
                          SkinObserver& observer = silentObserver());

}  // namespace skin
