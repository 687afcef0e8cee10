#include "skin/edit_history.h"

#include <stdexcept>

#include "document_access.h"

namespace skin {

namespace {

// The same entry, field by field and picture object by picture object: a
// replacement always makes a new picture object, even from the same bytes.
bool unchanged(const PictureEntry& a, const PictureEntry& b) {
    return a.picture.layout() == b.picture.layout() && a.identifier == b.identifier &&
           a.recordOffset == b.recordOffset && a.recordLength == b.recordLength && a.width == b.width &&
           a.height == b.height && a.replaced == b.replaced;
}

}  // namespace

const EditStep* EditHistory::record(SkinDocument& doc, const std::function<void()>& change) {
    // Copies share the pictures: a few fields per entry, whatever the skin.
    const std::vector<PictureEntry> before = doc.entries();
    const auto keep = [&]() -> const EditStep* {
        EditStep step;
        for (size_t i = 0; i < before.size() && i < doc.entries().size(); ++i)
            if (!unchanged(before[i], doc.entries()[i])) step.changes.push_back({i, before[i], doc.entries()[i]});
        if (step.changes.empty()) return nullptr;
        steps_.resize(done_);
        steps_.push_back(std::move(step));
        ++done_;
        return &steps_.back();
    };
    try {
        change();
    } catch (...) {
        keep();
        throw;
    }
    return keep();
}

const EditStep& EditHistory::undo(SkinDocument& doc) {
    if (!canUndo()) throw std::logic_error("nothing to undo");
    const EditStep& step = steps_[--done_];
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change)
        detail::DocumentAccess::setEntry(doc, change->index, change->before);
    return step;
}

const EditStep& EditHistory::redo(SkinDocument& doc) {
    if (!canRedo()) throw std::logic_error("nothing to redo");
    const EditStep& step = steps_[done_++];
    for (const PictureChange& change : step.changes) detail::DocumentAccess::setEntry(doc, change.index, change.after);
    return step;
}

}  // namespace skin
