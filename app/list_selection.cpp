#include "list_selection.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QPersistentModelIndex>

namespace zorm {

void KeepSelection(QListWidget* list) {
    // The last selected row; a persistent index forgets it when the list is cleared.
    auto last = std::make_shared<QPersistentModelIndex>();
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list, last] {
        QItemSelectionModel* selection = list->selectionModel();
        const QModelIndexList selected = selection->selectedIndexes();
        if (!selected.isEmpty()) {
            *last = selected.front();
            return;
        }
        if (last->isValid()) selection->setCurrentIndex(*last, QItemSelectionModel::ClearAndSelect);
    });
}

}  // namespace zorm
