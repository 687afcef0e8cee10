#pragma once
// Undo and redo of an opened skin's replacements. Each step is one thing the
// user did (an upload, a drop, an import's Apply, a carry, a revert) with
// every picture it changed, as it was before and after. The pictures are
// shared, immutable objects, so a step costs a few fields per picture; the
// pictures it replaced stay in memory as long as the step does.

#include <cstddef>
#include <functional>
#include <vector>

#include "skin/picture_table.h"

namespace skin {

struct PictureChange {
    size_t index = 0;
    PictureEntry before;
    PictureEntry after;
};

struct EditStep {
    std::vector<PictureChange> changes;  // by entry index, ascending
};

// The steps of one document. Every change of the document's entries must go
// through record(), so that undoing a step finds the entries as it left them.
class EditHistory {
public:
    // Runs change, which replaces pictures of doc through the edit layer
    // (ReplacePicture, ApplyImport, RevertPicture, ...), and keeps the entries
    // it changed as one step, dropping the steps undone before. A change that
    // fails part-way keeps what it changed before failing as the step, so it
    // can be undone too, and raises its failure again. A change that changed
    // nothing makes no step and leaves the steps to redo. Returns the step
    // made (valid until the next step is made), or nullptr.
    const EditStep* record(SkinDocument& doc, const std::function<void()>& change);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // Steps that undo would take back, and that redo would make again.
    size_t undoCount() const { return done_; }
    size_t redoCount() const { return steps_.size() - done_; }

    // The last step done (the one undo would take back). Check canUndo() first.
    const EditStep& lastDone() const { return steps_.at(done_ - 1); }

    // Puts the pictures of the last step done back as they were before it;
    // returns that step. Nothing to undo is a programming error
    // (std::logic_error): check canUndo() first.
    const EditStep& undo(SkinDocument& doc);
    // Makes the last step undone again; returns it. Check canRedo() first.
    const EditStep& redo(SkinDocument& doc);

private:
    std::vector<EditStep> steps_;
    size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
};

}  // namespace skin
