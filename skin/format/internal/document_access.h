#pragma once
// Write access to a SkinDocument, private to the core: the loader fills a
// document through it and ReplacePicture changes one entry.

#include "skin/picture_table.h"

namespace skin::detail {

struct DocumentAccess {
    static THead& head(SkinDocument& doc) { return doc.head_; }
    static std::vector<PictureEntry>& entries(SkinDocument& doc) { return doc.entries_; }
    static void setState(SkinDocument& doc, LoadState state) { doc.state_ = state; }
};

}  // namespace skin::detail
