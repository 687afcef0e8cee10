/*
 * Shows the pictures of window::Overview as a grid and passes the user's typing and choices back
 * to it. The overview holds the rows, the mark and the mode; the window keeps no copy and reads
 * them again after a change. Typed text reaches the overview through the model, a chosen thumbnail
 * directly as a row number. Whenever the rows change, the model goes first and the mark and count
 * follow, because both depend on the new rows and a model reset clears the grid's selection.
 */
#include "overview_window.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "main_window.h"
#include "picture_grid_model.h"
#include "thumbnail_image.h"
#include "ui_overview.h"
#include "user_interaction.h"
#include "window/overview.h"
#include "window_style.h"

OverviewWindow::OverviewWindow(TForm1& form)
    : QWidget(&form, Qt::Window),
      ui_(std::make_unique<Ui::OverviewWindow>()),
      manager_(form.manager()),
      overview_(form.manager().overview()) {
    ui_->setupUi(this);
    zorm::UseDesignFont(this);
    model_ = new zorm::PictureGridModel(form.manager().document(), overview_, form.manager().interaction(), this);
    ui_->PictureGrid->setModel(model_);
    model_->setDevicePixelRatio(devicePixelRatioF());

    connect(ui_->FilterEdit, &QLineEdit::textChanged, this, &OverviewWindow::filterChanged);
    // The mouse arrives as clicked and Enter as activated. A double click can raise both, so the
    // same row may be chosen more than once.
    connect(ui_->PictureGrid, &QListView::clicked, this, &OverviewWindow::thumbnailChosen);
    connect(ui_->PictureGrid, &QListView::activated, this, &OverviewWindow::thumbnailChosen);
    connect(ui_->EndComparison, &QPushButton::clicked, this, [this] { manager_.endComparison(); });
    // Escape closes the overview, as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    // The same steps as reload() without the model's reset: a new model has no thumbnails cached
    // yet.
    showMode();
    followMark();
    showCount();
}

OverviewWindow::~OverviewWindow() = default;

QListView* OverviewWindow::grid() const { return ui_->PictureGrid; }
QLineEdit* OverviewWindow::filterBox() const { return ui_->FilterEdit; }
QPushButton* OverviewWindow::endComparisonButton() const { return ui_->EndComparison; }

void OverviewWindow::closeEvent(QCloseEvent* event) {
    // Closing the overview leaves compare mode: opened again, it shows the skin alone.
    manager_.endComparison();
    QWidget::closeEvent(event);
}

void OverviewWindow::showMode() {
    const bool comparing = overview_.comparing();
    setWindowTitle(zorm::TextOf(overview_.title()));
    ui_->FilterEdit->setPlaceholderText(zorm::TextOf(overview_.filterHint()));
    ui_->EndComparison->setVisible(comparing);
    // Compare mode's captions have a third line, naming the difference.
    ui_->PictureGrid->setGridSize(
        zorm::SizeOf(comparing ? window::thumbnail::kCompareCell : window::thumbnail::kOverviewCell));
}

void OverviewWindow::showEvent(QShowEvent* event) {
    // Read again at every show: the constructor ran before the window had a native handle, so its
    // ratio may belong to another screen.
    model_->setDevicePixelRatio(devicePixelRatioF());
    // Moved to a screen of another density: thumbnails are drawn again for it.
    if (QWindow* window = windowHandle(); window && !screenWatched_) {
        // The handle exists only once the native window does, hence the connection here and not in
        // the constructor. The flag keeps a second show from connecting again.
        screenWatched_ = true;
        connect(window, &QWindow::screenChanged, this, [this] { model_->setDevicePixelRatio(devicePixelRatioF()); });
    }
    QWidget::showEvent(event);
}

void OverviewWindow::reload() {
    showMode();
    model_->reload();
    followMark();
    showCount();
}

void OverviewWindow::pictureChanged(int index) { model_->pictureChanged(index); }

// The query must be set before the mark is followed, since the marked picture may have moved to
// another row or been filtered out.
void OverviewWindow::filterChanged(const QString& text) {
    model_->setQuery(text);
    followMark();
    showCount();
}

void OverviewWindow::thumbnailChosen(const QModelIndex& index) {
    if (!index.isValid()) return;
    // Model rows and overview rows are the same numbers, so the row goes over as it is. With rows
    // {4, 9}, the second thumbnail calls choose(1), not choose(9).
    overview_.choose(index.row());
}

void OverviewWindow::followMark() {
    const int row = overview_.markedRow();
    if (row < 0) {
        // Not kept by the filter: no thumbnail is marked, not even a neighbour.
        ui_->PictureGrid->selectionModel()->clear();
        return;
    }
    const QModelIndex shown = model_->index(row);
    // Only clicked and activated lead to a choice, so moving the current index here does not
    // choose the picture again.
    ui_->PictureGrid->setCurrentIndex(shown);
    ui_->PictureGrid->scrollTo(shown);
}

void OverviewWindow::showCount() { ui_->CountLabel->setText(zorm::TextOf(overview_.countText())); }
