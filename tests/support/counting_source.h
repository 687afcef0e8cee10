#pragma once
// A loaded skin handed out picture by picture, as SkinFile hands out a skin
// file's, counting the pictures held at once: each picture loadEntry returns
// is decoded again into bytes of its own, counted from the read until the
// last copy of the picture lets them go. A walk that holds more than the
// pictures it compares, or reads a picture twice, shows here.

#include <cstddef>
#include <vector>

#include "skin/picture_table.h"
#include "skin/skin_file.h"

namespace testsupport {

// Shared by the sources of one walk.
struct HeldPictures {
    int now = 0;
    int peak = 0;
    size_t reads = 0;
};

class CountingSource final : public skin::PictureSource {
public:
    CountingSource(const skin::SkinDocument& doc, HeldPictures& held);

    const std::vector<skin::PictureEntry>& entries() const override { return entries_; }
    skin::PictureEntry loadEntry(size_t index) const override;

private:
    const skin::SkinDocument& doc_;
    HeldPictures& held_;
    std::vector<skin::PictureEntry> entries_;  // the document's, without their pictures
};

}  // namespace testsupport
