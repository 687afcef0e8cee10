#include "skin/extractor.h"

#include <algorithm>

#include "skin/picture_folder.h"

namespace skin {

void ExtractAllPictures(const SkinDocument& doc, ByteStream& skinFile, const std::string& folder,
                        SkinObserver& observer) {
    // Only the entries the load filled: after a refused or part-way load the
    // header's picture count promises more than the table holds.
    const size_t count = std::min(doc.entries().size(), kMaxPictures);
    observer.progressRange(0, static_cast<int>(count), 0);
    PictureFolder out(folder, kStoredPictureExtension);
    WriteStoredPictures(out, skinFile, doc.head().dataStart, doc.entries(), 0, observer);
}

}  // namespace skin
