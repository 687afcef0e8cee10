#pragma once
// View > Overview without a toolkit: which pictures the filter keeps, their
// captions, the count line and the thumbnail that marks the selected picture.
// A view fills its grid from here (after WindowView::overviewChanged) and
// draws each thumbnail from the entry's picture.

#include <functional>
#include <string>
#include <vector>

#include "skin/picture_table.h"

namespace window {

// Whether a picture named name ("Img-12") of the given size matches what was
// typed: nothing typed (or blanks) matches all; "W x H" (blanks optional, x
// in either case or "×") matches that size exactly; "Img-N" matches that name
// exactly, ignoring letter case; any other text matches a name or a "W x H"
// text that contains it, ignoring the case of ASCII letters.
bool MatchesPictureQuery(const std::string& query, const std::string& name, int width, int height);

class Overview {
public:
    // doc is read live; select is how a chosen thumbnail selects its picture.
    Overview(const skin::SkinDocument& doc, std::function<void(int)> select);

    // Takes the document's listed entries afresh (after a skin was opened).
    void reload();
    // The filter box's text; the kept rows are computed again.
    void setQuery(const std::string& query);
    const std::string& query() const { return query_; }
    // Entry index changed (replaced): true when it joined or left the kept rows.
    bool pictureChanged(int index);

    // The picture indexes kept by the filter, in order: the grid's rows.
    const std::vector<int>& rows() const { return rows_; }
    // All pictures in the grid, filter or not.
    int pictureCount() const { return count_; }
    // "N pictures", or "K of N pictures" while the filter leaves some out.
    std::string countText() const;
    // The grid row showing picture index, or -1 when the filter leaves it out.
    int rowOf(int index) const;
    // The grid row to mark: the selected picture's, or -1.
    int markedRow() const { return rowOf(selected_); }
    // The main window now shows picture index (-1: none); false when the mark
    // did not move.
    bool follow(int index);
    // A thumbnail was clicked (or Enter pressed on it): its picture is selected
    // in the main window.
    void choose(int row);

    // Captions of picture index: "Img-N\nW x H" ("Img-N *\nW x H" once
    // replaced), the tooltip "Img-N, W x H" (", replaced").
    std::string caption(int index) const;
    std::string tooltip(int index) const;

private:
    bool keeps(int index) const;
    void filter();

    const skin::SkinDocument& doc_;
    std::function<void(int)> select_;
    std::string query_;
    std::vector<int> rows_;
    int count_ = 0;
    int selected_ = -1;
};

}  // namespace window
