#include "main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "list_selection.h"
#include "overview_window.h"
#include "picture_drop.h"
#include "side_by_side_window.h"
#include "ui_main.h"
#include "user_interaction.h"
#include "window/main_form.h"
#include "window_style.h"

namespace {

// Picture list rows are as high as the form's table says, whatever the font.
class FixedRowHeight final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), window::form::kListRowHeight};
    }
};

}  // namespace

TForm1::TForm1(window::UserInteraction& interaction, QWidget* parent, window::ProgressClock clock)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()), manager_(*this, interaction, std::move(clock)) {
    zorm::InitResources();
    ui_->setupUi(this);
    zorm::UseDesignFont(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    zorm::FixClientSize(this, ui_->centralwidget, QSize(window::form::kClientWidth, window::form::kClientHeight));
    ui_->ListBox1->setItemDelegate(new FixedRowHeight(ui_->ListBox1));
    ui_->ListBox1->setUniformItemSizes(true);

    arrangeMenus();
    // A row once chosen stays selected (set before the list's signals are used).
    zorm::KeepSelection(ui_->ListBox1);
    connect(ui_->ListBox1, &QListWidget::itemSelectionChanged, this, &TForm1::ListBox1Click);
    // A click on the row already selected shows its details afresh too (after a
    // replacement the length goes back to " bytes").
    connect(ui_->ListBox1, &QListWidget::itemClicked, this, &TForm1::ListBox1Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    zorm::AcceptDrops(*this);

    ui_->ListBox1->setFocus();
    manager_.FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::arrangeMenus() {
    // The menus' order, captions and access keys are the menu table's; the
    // form file's own order does not count. Every item, clicked or reached by
    // its key, runs through the logic's one entry, which applies the item's
    // menu rule to a key first.
    QMenuBar* bar = menuBar();
    bar->clear();
    for (const window::form::MenuEntry& entry : window::form::kMenu) {
        const QString name = zorm::TextOf(entry.name);
        const QString caption = zorm::TextOf(window::form::CaptionWithAccessKey(entry));
        if (entry.parent.empty()) {
            auto* menu = findChild<QMenu*>(name);
            menu->clear();
            menu->setTitle(caption);
            bar->addMenu(menu);
            const std::string_view opened = entry.name;
            connect(menu, &QMenu::aboutToShow, this, [this, opened] { manager_.menuOpened(opened); });
            continue;
        }
        auto* menu = findChild<QMenu*>(zorm::TextOf(entry.parent));
        auto* action = findChild<QAction*>(name);
        if (entry.caption == "-") {
            // A separator is a line only: no text drawn beside it.
            action->setText({});
            action->setSeparator(true);
            menu->addAction(action);
            continue;
        }
        menu->addAction(action);
        // The key is registered once, as a window shortcut, and shown beside
        // the caption; an action's own shortcut would make it ambiguous.
        action->setShortcut({});
        const std::string_view item = entry.name;
        if (entry.shortcut.empty()) {
            action->setText(caption);
        } else {
            const QKeySequence key(zorm::TextOf(entry.shortcut));
            action->setText(caption + '\t' + key.toString(QKeySequence::NativeText));
            connect(new QShortcut(key, this), &QShortcut::activated, this,
                    [this, item] { manager_.runMenuItem(item, window::Activation::Shortcut); });
        }
        connect(action, &QAction::triggered, this,
                [this, item] { manager_.runMenuItem(item, window::Activation::Menu); });
    }
}

void TForm1::File1Click() { manager_.File1Click(); }
void TForm1::Open1Click() { manager_.Open1Click(); }
void TForm1::SaveGCFasClick() { manager_.SaveGCFasClick(); }
void TForm1::ExtractAllBMPClick() { manager_.ExtractAllBMPClick(); }
void TForm1::ImportFolderClick() { manager_.ImportFolderClick(); }
void TForm1::ExportAllPNGClick() { manager_.ExportAllPNGClick(); }
void TForm1::CompareWith1Click() { manager_.CompareWith1Click(); }
void TForm1::N3Click() { manager_.N3Click(); }
void TForm1::N5Click() { manager_.N5Click(); }
void TForm1::Overview1Click() { manager_.Overview1Click(); }
void TForm1::Edit1Click() { manager_.Edit1Click(); }
void TForm1::Undo1Click() { manager_.Undo1Click(); }
void TForm1::Redo1Click() { manager_.Redo1Click(); }
void TForm1::RevertPicture1Click() { manager_.RevertPicture1Click(); }
void TForm1::ListBox1Click() { manager_.ListBox1Click(selectedRow()); }
void TForm1::Button1Click() { manager_.Button1Click(); }
void TForm1::Button2Click() { manager_.Button2Click(); }

int TForm1::selectedRow() const {
    const int row = ui_->ListBox1->currentRow();
    if (row < 0 || !ui_->ListBox1->item(row)->isSelected()) return -1;
    return row;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!manager_.closeRequested()) {
        event->ignore();
        return;
    }
    // Closing the main window ends the application, About and overview included.
    if (about_) about_->hide();
    if (overview_) overview_->close();
    event->accept();
}

QLabel* TForm1::labelOf(window::ValueLabel label) const {
    return findChild<QLabel*>(zorm::TextOf(window::form::ControlOf(label)));
}

QAction* TForm1::actionOf(window::MenuCommand item) const {
    return findChild<QAction*>(zorm::TextOf(window::form::MenuItemOf(item)));
}

void TForm1::setLabel(window::ValueLabel label, const std::string& text) {
    QLabel* shown = labelOf(label);
    shown->setText(QString::fromStdString(text));
    // A long load shows the skin's size and counts before its pictures; the
    // picture's own labels wait for the next paint like the rest of the panel.
    if (label == window::ValueLabel::SkinSize || label == window::ValueLabel::ObjectCount ||
        label == window::ValueLabel::PictureCount)
        shown->repaint();
}

void TForm1::clearList() { ui_->ListBox1->clear(); }

void TForm1::appendListItems(const std::vector<std::string>& names) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names) items.append(QString::fromStdString(name));
    // One insertion for all of them: the list lays out and paints once.
    QListWidget* list = ui_->ListBox1;
    list->setUpdatesEnabled(false);
    list->addItems(items);
    list->setUpdatesEnabled(true);
}

void TForm1::selectListRow(int row) {
    // The logic shows the picture itself: the list must not report it back.
    const QSignalBlocker quiet(ui_->ListBox1);
    ui_->ListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void TForm1::showPicture(const skin::Bitmap& picture) { ui_->Image1->setPicture(picture); }

void TForm1::setProgressRange(int minimum, int maximum, int position) {
    ui_->ProgressBar->setRange(minimum, maximum);
    ui_->ProgressBar->setValue(position);
    ui_->ProgressBar->repaint();
}

void TForm1::setProgressPosition(int position, bool paintNow) {
    QProgressBar* bar = ui_->ProgressBar;
    if (paintNow) {
        bar->setValue(position);
        bar->repaint();
        return;
    }
    // Left to itself QProgressBar paints at once whenever it has visibly grown
    // (94 times while 1,500 pictures load, each with the window behind it);
    // here the logic's rule decides when it is painted.
    bar->setUpdatesEnabled(false);
    bar->setValue(position);
    bar->setUpdatesEnabled(true);
}

void TForm1::enableMenuItem(window::MenuCommand item, bool enabled) { actionOf(item)->setEnabled(enabled); }

void TForm1::setMainWindowEnabled(bool enabled) {
    // Without an About window nothing would enable this window again.
    if (!enabled && !about_) return;
    setEnabled(enabled);
}

void TForm1::showAbout() {
    if (about_) about_->show();
}

void TForm1::hideAbout() {
    if (about_) about_->hide();
}

void TForm1::endRun() {
    close();
    QCoreApplication::exit(0);
}

void TForm1::showOverview() {
    if (!overview_) overview_ = new OverviewWindow(*this);
    overview_->show();
    overview_->raise();
    overview_->activateWindow();
}

void TForm1::overviewChanged() {
    if (overview_) overview_->reload();
}

void TForm1::overviewPictureChanged(int index) {
    if (overview_) overview_->pictureChanged(index);
}

void TForm1::overviewMarkChanged() {
    if (overview_) overview_->followMark();
}

void TForm1::showSideBySide(const window::SideBySide& shown) {
    // Owned by the overview, whose items open it; closed with it.
    QWidget* owner = overview_ ? static_cast<QWidget*>(overview_) : this;
    auto* view = new SideBySideWindow(shown, owner);
    view->show();
    view->raise();
    view->activateWindow();
}
