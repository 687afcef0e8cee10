#pragma once
// Write access to a SkinDocument, private to the core: the loader fills a
// document through it, ReplacePicture changes one entry and a save marks the
// replacements saved.

#include "skin/picture_table.h"

namespace skin::detail {

struct DocumentAccess {
    static THead& head(SkinDocument& doc) { return doc.head_; }
    static std::vector<PictureEntry>& entries(SkinDocument& doc) { return doc.entries_; }
    static void setState(SkinDocument& doc, LoadState state) { doc.state_ = state; }
    // ReplacePicture changed entry index: it waits for a save.
    static void markReplaced(SkinDocument& doc, size_t index) {
        if (doc.unsaved_.size() < doc.entries_.size()) doc.unsaved_.resize(doc.entries_.size());
        doc.unsaved_[index] = true;
    }
    // A save wrote every entry as it is now.
    static void markSaved(const SkinDocument& doc) { doc.unsaved_.clear(); }
};

}  // namespace skin::detail
