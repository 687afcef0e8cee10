#pragma once
// Write access to a SkinDocument, private to the core: the loader fills a
// document through it, the edit layer changes entries and a save marks the
// pictures saved.

#include <utility>

#include "skin/byte_stream.h"
#include "skin/files_being_read.h"
#include "skin/picture_table.h"

namespace skin::detail {

struct DocumentAccess {
    static THead& head(SkinDocument& doc) { return doc.head_; }
    static std::vector<PictureEntry>& entries(SkinDocument& doc) { return doc.entries_; }
    static void setState(SkinDocument& doc, LoadState state) { doc.state_ = state; }
    // Entry index becomes entry. What it was is kept first, the first time it
    // changes since the load and since the last save, so that what is unsaved
    // and what was opened are known whatever the changes.
    static void setEntry(SkinDocument& doc, size_t index, PictureEntry entry) {
        const size_t count = doc.entries_.size();
        if (doc.opened_.size() < count) doc.opened_.resize(count);
        if (doc.lastSaved_.size() < count) doc.lastSaved_.resize(count);
        PictureEntry& now = doc.entries_[index];
        if (!doc.opened_[index]) doc.opened_[index] = now;
        if (!doc.lastSaved_[index]) doc.lastSaved_[index] = now;
        now = std::move(entry);
    }
    // The skin file the load opened, and how it stood then.
    static void setSource(SkinDocument& doc, const FileStream& file) { doc.source_ = FileBeingRead(file); }
    static const std::optional<FileStamp>& sourceStamp(const SkinDocument& doc) { return doc.source_.stamp(); }
    // A save wrote every entry as it is now.
    static void markSaved(const SkinDocument& doc) { doc.lastSaved_.clear(); }
};

}  // namespace skin::detail
