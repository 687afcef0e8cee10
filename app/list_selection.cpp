#include "list_selection.h"

#include <QItemSelectionModel>
#include <QListWidget>

namespace zorm {

namespace {

// Refuses every change that would leave no row selected once one is: a
// Ctrl+click or Ctrl+Space on the selected row, a click below the last row,
// clearSelection() (which selects with Clear). The list's own reset (when it is cleared) still empties it.
class KeepingSelectionModel final : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        select(QItemSelection(index, index), command);
    }

    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        if (hasSelection() && wouldEmpty(selection, command)) return;
        QItemSelectionModel::select(selection, command);
    }

private:
    bool wouldEmpty(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) const {
        QItemSelection after = (command & Clear) ? QItemSelection() : this->selection();
        if (command & Select) after.merge(selection, Select);
        else if (command & Deselect) after.merge(selection, Deselect);
        else if (command & Toggle) after.merge(selection, Toggle);
        return after.indexes().isEmpty();
    }
};

}  // namespace

void KeepSelection(QListWidget* list) {
    QItemSelectionModel* previous = list->selectionModel();
    list->setSelectionModel(new KeepingSelectionModel(list->model(), list));
    delete previous;
}

}  // namespace zorm
