#pragma once
// View > Overview without a toolkit: which pictures the filter keeps, their
// captions, the count line and the thumbnail that marks the selected picture.
// A view fills its grid from here (after WindowView::overviewChanged) and
// draws each thumbnail from picture(item).
//
// In compare mode (File > Compare with...) the grid's items are the rows of
// the open skin's comparison with another: the open skin's pictures first,
// item i being its picture i, then the pictures found only in the other skin.
// Each item carries how its pictures differ; the filter keeps the differing
// ones for "differs", and choosing an item opens its pictures side by side.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/picture_table.h"
#include "skin/skin_diff.h"
#include "window/side_by_side.h"

namespace window {

// Whether a picture named name ("Img-12") of the given size matches what was
// typed: nothing typed (or blanks) matches all; "W x H" (blanks optional, x
// in either case or "×") matches that size exactly; "Img-N" matches that name
// exactly, ignoring letter case; any other text matches a name or a "W x H"
// text that contains it, ignoring the case of ASCII letters.
bool MatchesPictureQuery(const std::string& query, const std::string& name, int width, int height);

class Overview {
public:
    // doc is read live; select is how a chosen thumbnail selects its picture,
    // open how a chosen item of compare mode shows its side-by-side picture.
    Overview(const skin::SkinDocument& doc, std::function<void(int)> select, std::function<void(int)> open = {});
    ~Overview();

    // Takes the document's listed entries afresh (after a skin was opened).
    void reload();

    // Compare mode: the open document against other (read from otherPath),
    // as diff (DiffSkins(document, other)) found them. The filter is kept.
    void compare(std::string otherPath, std::unique_ptr<skin::SkinDocument> other, skin::SkinDiff diff);
    // Back to the open skin's pictures alone.
    void endComparison();
    bool comparing() const { return comparison_ != nullptr; }
    // The window's title: "Overview", or "Overview: compared with FILE".
    std::string title() const;
    // The filter box's hint.
    std::string filterHint() const;
    // The picture a thumbnail shows: the open skin's, or for an item only in
    // the other skin, that one's.
    const skin::Bitmap& picture(int item) const;
    // "Img-N": in its own skin, for an item only in the other skin.
    std::string name(int item) const;
    bool replaced(int item) const;
    // How item's pictures differ (Identical outside compare mode), and
    // whether they differ at all: another kind than Identical, or another
    // identifier.
    skin::PictureDifference difference(int item) const;
    bool differs(int item) const;
    // Items that differ, filter or not.
    int differing() const;
    // Item's pictures side by side: A, B and the changed pixels.
    SideBySide sideBySide(int item) const;

    // The filter box's text; the kept rows are computed again.
    void setQuery(const std::string& query);
    const std::string& query() const { return query_; }
    // Entry index changed (replaced): true when it joined or left the kept rows.
    bool pictureChanged(int index);

    // The items kept by the filter, in order: the grid's rows. Outside
    // compare mode an item is a picture index.
    const std::vector<int>& rows() const { return rows_; }
    // All items in the grid, filter or not.
    int pictureCount() const { return count_; }
    // "N pictures", or "K of N pictures" while the filter leaves some out;
    // in compare mode followed by ", D differ".
    std::string countText() const;
    // The grid row showing picture index, or -1 when the filter leaves it out.
    int rowOf(int index) const;
    // The grid row to mark: the selected picture's, or -1.
    int markedRow() const { return rowOf(selected_); }
    // The main window now shows picture index (-1: none); false when the mark
    // did not move.
    bool follow(int index);
    // A thumbnail was clicked (or Enter pressed on it): its picture is selected
    // in the main window; in compare mode its pictures open side by side.
    void choose(int row);

    // Captions of item: "Img-N\nW x H" ("Img-N *\nW x H" once replaced), the
    // tooltip "Img-N, W x H" (", replaced"). In compare mode a third caption
    // line names the difference ("pixels", "only in B"), and the tooltip
    // describes it.
    std::string caption(int item) const;
    std::string tooltip(int item) const;

private:
    struct Comparison;
    const skin::PictureEntry& entryOf(int item) const;
    std::string describe(int item) const;
    bool keeps(int index) const;
    void filter();

    const skin::SkinDocument& doc_;
    std::function<void(int)> select_;
    std::function<void(int)> open_;
    std::unique_ptr<Comparison> comparison_;
    std::string query_;
    std::vector<int> rows_;
    int count_ = 0;
    int selected_ = -1;
};

}  // namespace window
