/*
 * Keeps the list behind the overview's grid and makes its texts. Items are numbered from 0: the
 * open skin's pictures, or in compare mode the comparison's rows, which begin with those same
 * pictures. filter() runs the query over the items and stores the numbers of those kept in rows_,
 * so a grid row is an index into rows_ and not an item. Whatever changes the items or the query
 * must filter again before rows are read. A chosen row goes out through one of two callbacks, and
 * follow() records the selection.
 */
#include "window/overview.h"

#include <algorithm>

#include "skin/diff_picture.h"
#include "skin/keep_format.h"
#include "skin/utf8_path.h"
#include "window/texts.h"

namespace window {

namespace {

// These helpers compare characters directly: the result does not depend on the locale, and the
// bytes of a multi-byte UTF-8 character, negative where char is signed, do no harm.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Text of blanks alone gives an empty string: the first loop runs to the end and the second then
// has nothing to do.
std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string lowered(std::string text) {
    // Changes A to Z only and leaves other UTF-8 bytes as they are, so searches ignore case for
    // ASCII letters alone.
    std::transform(text.begin(), text.end(), text.begin(), lowerAscii);
    return text;
}

// Whether digits (without a sign) name the number value, however long they are.
bool digitsEqual(const std::string& digits, long long value) {
    // Compared as text, so no number typed can overflow. The last digit is kept even when it is 0:
    // "0064" equals 64 and "000" equals 0.
    size_t first = 0;
    while (first + 1 < digits.size() && digits[first] == '0') ++first;
    return digits.substr(first) == std::to_string(value);
}

// "W x H": digits, blanks, x (either case) or the multiplication sign, blanks, digits.
bool parseSize(const std::string& text, std::string& width, std::string& height) {
    // Expects trimmed text. For "64 x 32" the width ends at offset 2, the x is at 3 and the height
    // starts at 5. width may already be written when the result is false, so use the outputs only
    // after true.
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
    // Refuses "64x", which has no height yet, and "64x32px", which has text left over; the caller
    // then searches for them as ordinary text.
    if (at == heightStart || at != text.size()) return false;
    height = text.substr(heightStart);
    return true;
}

// "img-" and digits, in any case.
bool isPictureName(const std::string& text) {
    // At least one digit must follow, so "img-" alone stays a search for part of a name.
    const std::string lower = lowered(text);
    if (lower.size() <= 4 || lower.compare(0, 4, "img-") != 0) return false;
    return std::all_of(lower.begin() + 4, lower.end(), isDigit);
}

std::string str(std::string_view text) { return std::string(text); }

// Captions and the search both use this form, so part of a size is found as it is shown.
std::string sizeText(int width, int height) {
    return std::to_string(width) + str(text::kTimes) + std::to_string(height);
}

std::string fileName(const std::string& path) { return skin::Utf8FromPath(skin::PathFromUtf8(path).filename()); }

}  // namespace

// Exists only in compare mode; a null comparison_ means the plain list. It owns the other skin, so
// references to that skin's entries and pictures end when the comparison is reset or replaced.
struct Overview::Comparison {
    std::string otherPath;
    std::unique_ptr<skin::SkinDocument> other;
    skin::SkinDiff diff;
    int aCount = 0;  // items below this are the open skin's pictures, item i its picture i
};

bool MatchesPictureQuery(const std::string& query, const std::string& name, int width, int height) {
    const std::string typed = trimmed(query);
    if (typed.empty()) return true;
    std::string typedWidth;
    std::string typedHeight;
    // A complete size or picture name must match exactly: "64x32" does not find 164 by 32, nor
    // "img-1" the name "img-10". Anything else matches as a part, so "64" also finds a width of
    // 640.
    if (parseSize(typed, typedWidth, typedHeight))
        return digitsEqual(typedWidth, width) && digitsEqual(typedHeight, height);
    const std::string lower = lowered(typed);
    if (isPictureName(typed)) return lowered(name) == lower;
    return lowered(name).find(lower) != std::string::npos || sizeText(width, height).find(lower) != std::string::npos;
}

Overview::Overview(const skin::SkinDocument& doc, std::function<void(int)> select, std::function<void(int)> open)
    : doc_(doc), select_(std::move(select)), open_(std::move(open)) {}

Overview::~Overview() = default;

void Overview::reload() {
    // A comparison was of the skin open before.
    comparison_.reset();
    // The count is taken here, not read live: the grid must not see entries
    // appear while a load is still adding them.
    count_ = static_cast<int>(doc_.entries().size());
    // The query is kept across a load, so the new skin's pictures are filtered by it at once.
    filter();
}

void Overview::compare(std::string otherPath, std::unique_ptr<skin::SkinDocument> other, skin::SkinDiff diff) {
    // Built aside and moved into comparison_ only after the check below, so a throw leaves the
    // present comparison, count and rows as they were.
    auto comparison = std::make_unique<Comparison>();
    comparison->otherPath = std::move(otherPath);
    comparison->other = std::move(other);
    comparison->diff = std::move(diff);
    // The comparison lists the open skin's pictures first, in order: item i
    // is picture i, so the selection's mark and a replacement find their item.
    const std::vector<skin::DiffRow>& rows = comparison->diff.rows;
    // Counts the leading rows whose a is their own row number; an empty a ends the count. With a
    // of 0, 1, 2, none the result is 3, which suits a skin of three pictures; 0, 2, 1 stops at 1
    // and is refused.
    while (comparison->aCount < static_cast<int>(rows.size()) &&
           rows[static_cast<size_t>(comparison->aCount)].pair.a == static_cast<size_t>(comparison->aCount))
        ++comparison->aCount;
    if (comparison->aCount != static_cast<int>(doc_.entries().size()))
        throw std::invalid_argument("the comparison does not list the open skin's pictures in order");
    comparison_ = std::move(comparison);
    // Includes the rows after the open skin's pictures, which entryOf() and name() take from the
    // other skin.
    count_ = static_cast<int>(comparison_->diff.rows.size());
    filter();
}

void Overview::endComparison() {
    // In the plain list this returns early and leaves the count and the rows alone.
    if (!comparison_) return;
    comparison_.reset();
    count_ = static_cast<int>(doc_.entries().size());
    filter();
}

std::string Overview::title() const {
    if (!comparison_) return str(text::kOverviewCaption);
    return str(text::kOverviewCaption) + str(text::kComparedWith) + fileName(comparison_->otherPath);
}

std::string Overview::filterHint() const { return str(comparison_ ? text::kCompareFilterHint : text::kFilterHint); }

const skin::PictureEntry& Overview::entryOf(int item) const {
    // Rows from aCount on must have a b, which is dereferenced unchecked here and in name().
    if (comparison_ && item >= comparison_->aCount) {
        const skin::DiffRow& row = comparison_->diff.rows.at(static_cast<size_t>(item));
        return comparison_->other->entry(*row.pair.b);
    }
    return doc_.entry(static_cast<size_t>(item));
}

// An item of the other skin is named by its number there, not by its item number: if item 10 has b
// = 4, it gets the display name of picture 4.
std::string Overview::name(int item) const {
    if (comparison_ && item >= comparison_->aCount)
        return skin::DisplayName(*comparison_->diff.rows.at(static_cast<size_t>(item)).pair.b);
    return skin::DisplayName(static_cast<size_t>(item));
}

const skin::Bitmap& Overview::picture(int item) const { return entryOf(item).picture; }

bool Overview::replaced(int item) const {
    // Only the open skin's pictures can count as replaced; the flag of an entry in the other skin
    // is not consulted.
    return !(comparison_ && item >= comparison_->aCount) && entryOf(item).replaced;
}

skin::PictureDifference Overview::difference(int item) const {
    if (!comparison_) return skin::PictureDifference::Identical;
    return comparison_->diff.rows.at(static_cast<size_t>(item)).kind;
}

bool Overview::differs(int item) const {
    if (!comparison_) return false;
    const skin::DiffRow& row = comparison_->diff.rows.at(static_cast<size_t>(item));
    // A row whose pictures are identical still differs when the identifiers do.
    return row.kind != skin::PictureDifference::Identical || row.identifierDiffers;
}

// Goes through all items and not just the rows kept, so the number in countText() does not change
// with the query.
int Overview::differing() const {
    int count = 0;
    for (int item = 0; item < count_; ++item)
        if (differs(item)) ++count;
    return count;
}

// What a differing item's difference shows: its kind, or "identifier" when
// only the identifiers differ.
namespace {
std::string differenceWord(const skin::DiffRow& row) {
    // The empty string means no difference at all; describe() relies on it to recognise an
    // identical row.
    if (row.kind == skin::PictureDifference::Identical) return row.identifierDiffers ? str(text::kIdentifierWord) : "";
    return skin::DifferenceName(row.kind);
}
}  // namespace

// Call only in compare mode: comparison_ is dereferenced unchecked.
std::string Overview::describe(int item) const {
    const skin::DiffRow& row = comparison_->diff.rows.at(static_cast<size_t>(item));
    std::string text = differenceWord(row);
    if (text.empty()) return str(text::kIdentical);
    const auto boxText = [&] { return skin::DescribeChangedPixels(row.pixels); };
    // With a picture on one side only, a and b both stay null. Rows of kind Format or Size, and
    // rows with identifierDiffers set, must therefore be paired, because their texts read both
    // entries.
    const bool paired = row.pair.a && row.pair.b;
    const skin::PictureEntry* a = paired ? &doc_.entry(*row.pair.a) : nullptr;
    const skin::PictureEntry* b = paired ? &comparison_->other->entry(*row.pair.b) : nullptr;
    // "A's in A, B's in B"
    const auto inAandB = [](const std::string& inA, const std::string& inB) {
        return inA + str(text::kInA) + str(text::kListSeparator) + inB + str(text::kInB);
    };
    switch (row.kind) {
    case skin::PictureDifference::Pixels: text += str(text::kDetail) + boxText(); break;
    case skin::PictureDifference::Format:
        text += str(text::kDetail) +
                inAandB(skin::DescribePixelFormat(a->picture), skin::DescribePixelFormat(b->picture)) +
                str(text::kNoteSeparator) + boxText();
        break;
    case skin::PictureDifference::Size:
        text += str(text::kDetail) + inAandB(sizeText(a->width, a->height), sizeText(b->width, b->height));
        break;
    case skin::PictureDifference::SamePixels: text += str(text::kDetail) + str(text::kOtherBytes); break;
    default: break;
    }
    // When only the identifiers differ, the text already consists of the identifier word and just
    // the values are added. After another difference, the word comes first as a further note.
    if (row.identifierDiffers)
        text += (row.kind == skin::PictureDifference::Identical
                     ? str(text::kDetail)
                     : str(text::kNoteSeparator) + str(text::kIdentifierWord) + ' ') +
                inAandB(skin::FormatPictureId(a->identifier), skin::FormatPictureId(b->identifier));
    return text;
}

SideBySide Overview::sideBySide(int item) const {
    SideBySide shown;
    // Outside compare mode, or for an item out of range, the result is left as constructed.
    if (!comparison_ || item < 0 || item >= count_) return shown;
    const skin::DiffRow& row = comparison_->diff.rows.at(static_cast<size_t>(item));
    // Stands for the picture a row lacks. It must outlive a and b, which may refer to it.
    const skin::Bitmap none;
    const skin::Bitmap& a = row.pair.a ? doc_.entry(*row.pair.a).picture : none;
    const skin::Bitmap& b = row.pair.b ? comparison_->other->entry(*row.pair.b).picture : none;
    shown.caption = name(item) + str(text::kDetail) + (differs(item) ? differenceWord(row) : str(text::kIdentical));
    shown.panels = str(text::kPanelA) + fileName(doc_.path()) + str(text::kPanelB) + fileName(comparison_->otherPath) +
                   str(text::kPanelSeparator) + str(text::kChangedPixels);
    shown.description = describe(item);
    shown.picture = skin::DiffPicture(skin::ToRgba(a), skin::ToRgba(b));
    if (!shown.picture) shown.description += str(text::kSentenceEnd) + ' ' + str(text::kSideBySideTooLarge);
    return shown;
}

void Overview::setQuery(const std::string& query) {
    query_ = query;
    filter();
}

bool Overview::keeps(int index) const {
    const skin::PictureEntry& entry = entryOf(index);
    if (!comparison_) return MatchesPictureQuery(query_, name(index), entry.width, entry.height);
    const std::string typed = lowered(trimmed(query_));
    // Tested before the names, so this word lists the differing items and is never searched for as
    // text.
    if (typed == text::kDiffersQuery) return differs(index);
    if (MatchesPictureQuery(query_, name(index), entry.width, entry.height)) return true;
    // Other text also finds a kind of difference ("pixels", "only in b").
    std::string parsedWidth, parsedHeight;
    // A size or a full picture name has had its exact answer above and is not looked for among the
    // difference words.
    if (typed.empty() || parseSize(typed, parsedWidth, parsedHeight) || isPictureName(typed)) return false;
    return differs(index) &&
           lowered(differenceWord(comparison_->diff.rows.at(static_cast<size_t>(index)))).find(typed) !=
               std::string::npos;
}

void Overview::filter() {
    rows_.clear();
    // Goes upwards so that rows_ stays sorted, which the binary search in rowOf() needs.
    for (int i = 0; i < count_; ++i)
        if (keeps(i)) rows_.push_back(i);
}

// True means the rows were filtered afresh and the whole grid is to be filled again; false means
// the index is out of range or the rows still hold.
bool Overview::pictureChanged(int index) {
    if (index < 0 || index >= count_) return false;
    if (comparison_ && index < comparison_->aCount) {
        // Compared as the open skin holds it now.
        skin::DiffRow& row = comparison_->diff.rows[static_cast<size_t>(index)];
        // A picture without a counterpart keeps its kind, as there is nothing to compare it with.
        // identifierDiffers is not updated here.
        if (row.pair.b) {
            const skin::PictureComparison now =
                skin::ComparePictures(doc_.entry(static_cast<size_t>(index)), comparison_->other->entry(*row.pair.b));
            row.kind = now.kind;
            row.pixels = now.pixels;
            row.format = now.format;
        }
        // Filters even if the same items remain, since the difference captions and the count of
        // differing items may have changed.
        filter();
        return true;
    }
    // A new size can move a picture in or out of the filter: with the query "64x32", a picture
    // that becomes 128 by 64 was kept and no longer is, so the rows are made again.
    const bool kept = rowOf(index) >= 0;
    if (keeps(index) == kept) return false;
    filter();
    return true;
}

std::string Overview::countText() const {
    const int kept = static_cast<int>(rows_.size());
    // The total stands alone while every item is kept; otherwise the number kept comes before it.
    std::string count = kept == count_
                            ? std::to_string(count_) + str(text::kPictures)
                            : std::to_string(kept) + str(text::kOf) + std::to_string(count_) + str(text::kPictures);
    if (comparison_) count += str(text::kListSeparator) + std::to_string(differing()) + str(text::kDifferTail);
    return count;
}

int Overview::rowOf(int index) const {
    // With rows_ of 2, 5, 9, index 5 gives row 1; index 6 lands on the 9 and gives -1, the answer
    // for an item filtered out.
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), index);
    if (found == rows_.end() || *found != index) return -1;
    return static_cast<int>(found - rows_.begin());
}

bool Overview::follow(int index) {
    // Must be read before selected_ changes, so that the caller learns whether the mark moved.
    const int before = markedRow();
    selected_ = index;
    return markedRow() != before;
}

void Overview::choose(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // Translates the grid's row into an item: with rows_ of 2, 5, 9, row 1 chooses item 5.
    const int item = rows_[static_cast<size_t>(row)];
    if (comparison_) {
        // open_ may be empty, and choosing then does nothing in compare mode; select_ is called
        // without a test and must be set.
        if (open_) open_(item);
        return;
    }
    select_(item);
}

std::string Overview::caption(int item) const {
    const skin::PictureEntry& entry = entryOf(item);
    const bool isReplaced = replaced(item);
    std::string caption = name(item) + (isReplaced ? str(text::kReplacedMark) : std::string()) + '\n' +
                          sizeText(entry.width, entry.height);
    // differs() is false outside compare mode, which keeps the dereference of comparison_ below
    // valid.
    if (differs(item)) {
        caption += '\n';
        caption += differenceWord(comparison_->diff.rows.at(static_cast<size_t>(item)));
    }
    return caption;
}

std::string Overview::tooltip(int item) const {
    const skin::PictureEntry& entry = entryOf(item);
    std::string tip = name(item) + str(text::kListSeparator) + sizeText(entry.width, entry.height) +
                      (replaced(item) ? str(text::kReplacedTip) : std::string());
    if (comparison_) tip += str(text::kNoteSeparator) + describe(item);
    return tip;
}

}  // namespace window
