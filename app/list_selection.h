#pragma once
// The picture list is single-selection and, once a row has been chosen, keeps
// one: Ctrl+click or Ctrl+Space on the selected row would otherwise leave the
// list without a selection while the panel still shows the picture.

class QListWidget;

namespace zorm {

// From now on, a change that would leave list without a selected row while
// it has one is refused, so no selection change is reported for it. A list
// that never had a selection, for example after a load that failed part-way,
// stays without one until the user chooses a row. Call this before connecting
// to the list's selection signals.
void KeepSelection(QListWidget* list);

}  // namespace zorm
