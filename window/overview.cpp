#include "window/overview.h"

#include <algorithm>

namespace window {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), lowerAscii);
    return text;
}

// Whether digits (without a sign) name the number value, however long they are.
bool digitsEqual(const std::string& digits, long long value) {
    size_t first = 0;
    while (first + 1 < digits.size() && digits[first] == '0') ++first;
    return digits.substr(first) == std::to_string(value);
}

// "W x H": digits, blanks, x (either case) or the multiplication sign, blanks, digits.
bool parseSize(const std::string& text, std::string& width, std::string& height) {
    size_t at = 0;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == 0) return false;
    width = text.substr(0, at);
    while (at < text.size() && isBlank(text[at])) ++at;
    static const std::string kTimes = "\u00d7";
    if (at < text.size() && (text[at] == 'x' || text[at] == 'X')) ++at;
    else if (text.compare(at, kTimes.size(), kTimes) == 0) at += kTimes.size();
    else return false;
    while (at < text.size() && isBlank(text[at])) ++at;
    const size_t heightStart = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == heightStart || at != text.size()) return false;
    height = text.substr(heightStart);
    return true;
}

// "img-" and digits, in any case.
bool isPictureName(const std::string& text) {
    const std::string lower = lowered(text);
    if (lower.size() <= 4 || lower.compare(0, 4, "img-") != 0) return false;
    return std::all_of(lower.begin() + 4, lower.end(), isDigit);
}

std::string sizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

bool MatchesPictureQuery(const std::string& query, const std::string& name, int width, int height) {
    const std::string typed = trimmed(query);
    if (typed.empty()) return true;
    std::string typedWidth;
    std::string typedHeight;
    if (parseSize(typed, typedWidth, typedHeight))
        return digitsEqual(typedWidth, width) && digitsEqual(typedHeight, height);
    const std::string lower = lowered(typed);
    if (isPictureName(typed)) return lowered(name) == lower;
    return lowered(name).find(lower) != std::string::npos || sizeText(width, height).find(lower) != std::string::npos;
}

Overview::Overview(const skin::SkinDocument& doc, std::function<void(int)> select)
    : doc_(doc), select_(std::move(select)) {}

void Overview::reload() {
    // The count is taken here, not read live: the grid must not see entries
    // appear while a load is still adding them.
    count_ = static_cast<int>(doc_.entries().size());
    filter();
}

void Overview::setQuery(const std::string& query) {
    query_ = query;
    filter();
}

bool Overview::keeps(int index) const {
    const skin::PictureEntry& entry = doc_.entries()[static_cast<size_t>(index)];
    return MatchesPictureQuery(query_, skin::DisplayName(static_cast<size_t>(index)), entry.width, entry.height);
}

void Overview::filter() {
    rows_.clear();
    for (int i = 0; i < count_; ++i)
        if (keeps(i)) rows_.push_back(i);
}

bool Overview::pictureChanged(int index) {
    if (index < 0 || index >= count_) return false;
    const bool kept = rowOf(index) >= 0;
    if (keeps(index) == kept) return false;
    filter();
    return true;
}

std::string Overview::countText() const {
    const int kept = static_cast<int>(rows_.size());
    if (kept == count_) return std::to_string(count_) + " pictures";
    return std::to_string(kept) + " of " + std::to_string(count_) + " pictures";
}

int Overview::rowOf(int index) const {
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), index);
    if (found == rows_.end() || *found != index) return -1;
    return static_cast<int>(found - rows_.begin());
}

bool Overview::follow(int index) {
    const int before = markedRow();
    selected_ = index;
    return markedRow() != before;
}

void Overview::choose(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    select_(rows_[static_cast<size_t>(row)]);
}

std::string Overview::caption(int index) const {
    const skin::PictureEntry& entry = doc_.entry(static_cast<size_t>(index));
    const std::string name = skin::DisplayName(static_cast<size_t>(index));
    return name + (entry.replaced ? " *\n" : "\n") + sizeText(entry.width, entry.height);
}

std::string Overview::tooltip(int index) const {
    const skin::PictureEntry& entry = doc_.entry(static_cast<size_t>(index));
    return skin::DisplayName(static_cast<size_t>(index)) + ", " + sizeText(entry.width, entry.height) +
           (entry.replaced ? ", replaced" : "");
}

}  // namespace window
