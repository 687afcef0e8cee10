#pragma once
// The picture list is single-selection and, once a row has been chosen, keeps
// one: Ctrl+click or Ctrl+Space on the selected row would otherwise leave the
// list without a selection while the panel still shows the picture.

class QListWidget;

namespace zorm {

// From now on, whenever list loses its last selected row (and the row still
// exists), that row is selected again. A list that never had a selection, for
// example after a load that failed part-way, stays without one until the user
// chooses a row. Connect this before any handler of the selection change.
void KeepSelection(QListWidget* list);

}  // namespace zorm
