/*
 * Answers questions about the pictures of a loaded skin and forms the texts shown or used for
 * them. Comparisons between opened, last saved and current entries all rest on one test of
 * dimensions and bytes, and index checks go through one accessor that throws. The naming helpers
 * at the end derive output names from the skin's path.
 */
#include "skin/picture_table.h"

#include <algorithm>
#include <filesystem>

#include "skin/failure.h"
#include "skin/utf8_path.h"

namespace skin {

const PictureEntry& SkinDocument::entry(size_t index) const {
    if (index >= entries_.size()) throw listIndexOutOfBounds(static_cast<long long>(index));
    return entries_[index];
}

std::vector<std::string> SkinDocument::names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) names.push_back(DisplayName(i));
    return names;
}

size_t SkinDocument::replacedCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const PictureEntry& e) { return e.replaced; }));
}

size_t SkinDocument::unsavedReplacements() const {
    size_t unsaved = 0;
    // An index without a saved copy is skipped, and a picture put back to its saved bytes no
    // longer counts.
    for (size_t i = 0; i < lastSaved_.size() && i < entries_.size(); ++i)
        if (lastSaved_[i] && !SameStoredPicture(*lastSaved_[i], entries_[i])) ++unsaved;
    return unsaved;
}

const PictureEntry& SkinDocument::openedEntry(size_t index) const {
    // Looked up first so that a bad index throws even where an opened copy exists. Without such a
    // copy the current entry stands in, and the picture then compares as unchanged.
    const PictureEntry& now = entry(index);
    return index < opened_.size() && opened_[index] ? *opened_[index] : now;
}

bool SkinDocument::changedSinceOpened(size_t index) const {
    return !SameStoredPicture(openedEntry(index), entry(index));
}

bool SameStoredPicture(const PictureEntry& a, const PictureEntry& b) {
    return a.width == b.width && a.height == b.height && a.picture.sameBytes(b.picture);
}

std::string DisplayName(size_t index) { return "Img-" + std::to_string(index + 1); }

uint32_t DisplayedLength(const PictureEntry& entry) {
    return entry.recordLength < kRecordDimensionsSize ? 0 : entry.recordLength - kRecordDimensionsSize;
}

std::string FormatPictureId(const PictureId& id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(id.size() * 2);
    for (unsigned char b : id) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 0x0F]);
    }
    return text;
}

namespace {
// Byte offsets of the starts of the last n UTF-8 characters of s (nearest first).
// Paths are UTF-8 here; the rule counts characters, not bytes.
std::vector<size_t> lastCharacterStarts(const std::string& s, size_t n) {
    std::vector<size_t> starts;
    size_t i = s.size();
    while (i > 0 && starts.size() < n) {
        --i;
        // UTF-8 continuation bytes have the form 10xxxxxx: of C3 A9 only C3 is recorded.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    return starts;
}
}  // namespace

std::optional<std::string> WithoutExtension(const std::string& skinPath) {
    std::string fileName = Utf8FromPath(PathFromUtf8(skinPath).filename());
    auto nameStarts = lastCharacterStarts(fileName, 5);
    // The fifth character ensures a name before the dot: "a.gcf" gives "a", while ".gcf" and
    // "a.jpeg" give none.
    if (nameStarts.size() == 5) {
        size_t extensionStart = nameStarts[3];  // start of the 4th character from the end
        if (fileName[extensionStart] == '.') {
            size_t cut = fileName.size() - extensionStart;
            return skinPath.substr(0, skinPath.size() - cut);
        }
    }
    return std::nullopt;
}

std::string SkinStem(const std::string& skinPath) { return WithoutExtension(skinPath).value_or(skinPath + "_images"); }

std::string SuggestedSaveName(const std::string& skinPath) {
    return WithoutExtension(skinPath).value_or(skinPath) + "_new.gcf";
}

}  // namespace skin
