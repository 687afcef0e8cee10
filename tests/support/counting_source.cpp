/*
 * Serves a loaded document's entries as a source that decodes a picture afresh on each loadEntry,
 * while the shared HeldPictures counts the reads and the buffers still alive.
 */
#include "support/counting_source.h"

#include <algorithm>
#include <memory>

#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin/picture_fingerprint.h"

namespace testsupport {

CountingSource::CountingSource(const skin::SkinDocument& doc, HeldPictures& held) : doc_(doc), held_(held) {
    for (skin::PictureEntry entry : doc.entries()) {
        // The loop variable is a copy, so the document keeps its picture.
        entry.picture = skin::Bitmap();
        entries_.push_back(std::move(entry));
    }
}

skin::PictureEntry CountingSource::loadEntry(size_t index) const {
    if (index >= entries_.size()) throw skin::listIndexOutOfBounds(static_cast<long long>(index));
    const skin::ByteView stored = skin::StoredBmp(doc_.entries()[index].picture);
    // The deleter captures this pointer, not the source, so a buffer may outlive the source but
    // not the HeldPictures.
    HeldPictures* held = &held_;
    const std::shared_ptr<std::vector<unsigned char>> bytes(
        new std::vector<unsigned char>(stored.begin(), stored.end()), [held](std::vector<unsigned char>* gone) {
            --held->now;
            delete gone;
        });
    ++held_.reads;
    held_.peak = std::max(held_.peak, ++held_.now);
    skin::PictureEntry entry = entries_[index];
    entry.picture = skin::DecodeStoredPicture(bytes, bytes->data(), bytes->size());
    return entry;
}

}  // namespace testsupport
