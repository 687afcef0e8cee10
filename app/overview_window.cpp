#include "overview_window.h"

#include <QScreen>
#include <QWindow>

#include "main.h"
#include "picture_grid_model.h"
#include "ui_overview.h"
#include "window_style.h"

OverviewWindow::OverviewWindow(TForm1& form)
    : QWidget(&form, Qt::Window), ui_(std::make_unique<Ui::OverviewWindow>()), form_(form) {
    ui_->setupUi(this);
    zorm::UseDesignFont(this);
    model_ = new zorm::PictureGridModel(form.document(), this);
    filter_ = new zorm::PictureFilter(this);
    filter_->setSourceModel(model_);
    ui_->PictureGrid->setModel(filter_);
    model_->setDevicePixelRatio(devicePixelRatioF());

    connect(ui_->FilterEdit, &QLineEdit::textChanged, this, &OverviewWindow::filterChanged);
    connect(ui_->PictureGrid, &QListView::clicked, this, &OverviewWindow::thumbnailChosen);
    connect(ui_->PictureGrid, &QListView::activated, this, &OverviewWindow::thumbnailChosen);
    connect(&form, &TForm1::skinOpened, this, [this] {
        model_->reload();
        follow(form_.selectedPicture());
        showCount();
    });
    connect(&form, &TForm1::pictureReplaced, model_, &zorm::PictureGridModel::pictureChanged);
    // A replaced picture may leave or join the filtered grid.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(filter_, signal, this, [this] {
            follow(form_.selectedPicture());
            showCount();
        });
    }
    connect(&form, &TForm1::pictureShown, this, &OverviewWindow::follow);
    follow(form.selectedPicture());
    showCount();
}

OverviewWindow::~OverviewWindow() = default;

QListView* OverviewWindow::grid() const { return ui_->PictureGrid; }
QLineEdit* OverviewWindow::filterBox() const { return ui_->FilterEdit; }

void OverviewWindow::showEvent(QShowEvent* event) {
    model_->setDevicePixelRatio(devicePixelRatioF());
    // Moved to a screen of another density: thumbnails are drawn again for it.
    if (QWindow* window = windowHandle(); window && !screenWatched_) {
        screenWatched_ = true;
        connect(window, &QWindow::screenChanged, this, [this] { model_->setDevicePixelRatio(devicePixelRatioF()); });
    }
    QWidget::showEvent(event);
}

void OverviewWindow::filterChanged(const QString& text) {
    filter_->setQuery(text);
    follow(form_.selectedPicture());
    showCount();
}

void OverviewWindow::thumbnailChosen(const QModelIndex& index) {
    if (!index.isValid()) return;
    form_.selectPicture(filter_->mapToSource(index).row());
}

void OverviewWindow::follow(int picture) {
    const QModelIndex source = model_->index(picture, 0);
    const QModelIndex shown = filter_->mapFromSource(source);
    if (!shown.isValid()) {
        // Not kept by the filter: no thumbnail is marked, not even a neighbour.
        ui_->PictureGrid->selectionModel()->clear();
        return;
    }
    ui_->PictureGrid->setCurrentIndex(shown);
    ui_->PictureGrid->scrollTo(shown);
}

void OverviewWindow::showCount() {
    const int all = model_->rowCount();
    const int kept = filter_->rowCount();
    ui_->CountLabel->setText(kept == all ? QStringLiteral("%1 pictures").arg(all)
                                         : QStringLiteral("%1 of %2 pictures").arg(kept).arg(all));
}
