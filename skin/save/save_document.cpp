#include "skin/save_document.h"

#include <vector>

#include "copy_from_file.h"
#include "document_access.h"
#include "save_rules.h"
#include "skin/skin_copy.h"

namespace skin {

void SaveDocument(const SkinDocument& document, const std::string& target, SkinObserver& observer) {
    detail::RequireSavable(document);
    const ReplacementsFor replaced = [&document](const StoredSkin&) {
        std::vector<PictureReplacement> replacements;
        for (size_t i = 0; i < document.entries().size(); ++i) {
            const PictureEntry& entry = document.entries()[i];
            if (entry.replaced) replacements.push_back({i, entry.picture, entry.width, entry.height});
        }
        return replacements;
    };
    // A file grown past 4096 pictures since the load no longer holds what was loaded.
    if (detail::CopyFromFile(document.path(), target, replaced, observer, &document).result != LoadResult::Loaded) {
        throw detail::SourceChanged();
    }
    // A file holds every replacement now.
    detail::DocumentAccess::markSaved(document);
}

}  // namespace skin
