/*
 * Runs the main window: opens a skin, shows the selected picture, replaces pictures in memory and
 * writes the results to files. Handlers ask interaction_ for names and answers and then call the
 * skin functions on doc_; loading, writing and planning report through observer_. List rows and
 * document entries share one index. Replacements made here go through noteReplaced(), which feeds
 * the count that mayEndRun() asks about before the run ends. Work on the skin runs inside
 * guarded(), so a return there leaves just the lambda, and an exception becomes a failure message.
 */
#include "main.h"

#include <QCloseEvent>
#include <QFile>
#include <QShortcut>
#include <QStyledItemDelegate>

#include "failure_display.h"
#include "list_selection.h"
#include "overview_window.h"
#include "picture_drop.h"
#include "save_name.h"
#include "import_dialog.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/import_plan.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin_png/png_codec.h"
#include "ui_main.h"
#include "window_style.h"

namespace {

// These strings are also compared: Button1Click tells the PNG type from the BMP type by the filter
// that comes back with the chosen name.
const QString kGcfFilter = QStringLiteral("*.gcf");
const QString kBmpFilter = QStringLiteral("*.bmp");
const QString kPngFilter = QStringLiteral("*.png");
// " байт": the length suffix shown after a replacement.
const QString kReplacedSuffix = QString::fromUtf8(" \u0431\u0430\u0439\u0442");
const QString kSelectedSuffix = QStringLiteral(" bytes");

// Paths pass through the system's file name encoding in both directions, while fromText reads
// UTF-8; the two are not interchangeable for names with non-ASCII letters.
std::string toPath(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString fromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
QString fromText(const std::string& text) { return QString::fromStdString(text); }

// name unless its last 4 characters, upper-cased, are the extension; then
// name + the extension in lower case.
QString withExtension(const QString& name, const QString& upperExtension) {
    // With ".GCF", "Skin.gcf" is kept, "skin" becomes "skin.gcf" and "skin.bmp" becomes
    // "skin.bmp.gcf". upperExtension must be 4 characters in upper case, dot included, or it
    // cannot match.
    if (name.right(4).toUpper() == upperExtension) return name;
    return name + upperExtension.toLower();
}

// Picture list rows are 13 pixels high whatever the font.
class FixedRowHeight final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
};

}  // namespace

TForm1::TForm1(UserInteraction& interaction, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()), interaction_(interaction) {
    zorm::InitResources();
    ui_->setupUi(this);
    zorm::UseDesignFont(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    zorm::FixClientSize(this, ui_->centralwidget, QSize(763, 440));
    ui_->ListBox1->setItemDelegate(new FixedRowHeight(ui_->ListBox1));
    ui_->ListBox1->setUniformItemSizes(true);

    // Built after setupUi because it is handed widgets that setupUi creates, and before a skin can
    // be opened, since openSkin dereferences it.
    observer_ = std::make_unique<WindowObserver>(WindowObserver::Targets{
        ui_->Label14, ui_->Label12, ui_->Label11, ui_->ListBox1, ui_->ProgressBar});

    connect(ui_->File1, &QMenu::aboutToShow, this, &TForm1::File1Click);
    connect(ui_->Open1, &QAction::triggered, this, &TForm1::Open1Click);
    connect(ui_->SaveGCFas, &QAction::triggered, this, &TForm1::SaveGCFasClick);
    connect(ui_->ExtractAllBMP, &QAction::triggered, this, &TForm1::ExtractAllBMPClick);
    connect(ui_->ImportFolder, &QAction::triggered, this, &TForm1::ImportFolderClick);
    connect(ui_->ExportAllPNG, &QAction::triggered, this, &TForm1::ExportAllPNGClick);
    connect(ui_->N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(ui_->N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(ui_->Overview1, &QAction::triggered, this, &TForm1::Overview1Click);
    // A row once chosen stays selected (set before the list's signals are used).
    zorm::KeepSelection(ui_->ListBox1);
    connect(ui_->ListBox1, &QListWidget::itemSelectionChanged, this, &TForm1::ListBox1Click);
    // A click on the row already selected shows its details afresh too (after a
    // replacement the length goes back to " bytes").
    connect(ui_->ListBox1, &QListWidget::itemClicked, this, &TForm1::ListBox1Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    for (QAction* item : {ui_->Open1, ui_->SaveGCFas, ui_->ExtractAllBMP, ui_->N3, ui_->ImportFolder})
        bindFileShortcut(item);

    zorm::AcceptPictureDrops(*this, {ui_->GroupBox_Image, ui_->GroupBox2});

    ui_->ListBox1->setFocus();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::bindFileShortcut(QAction* item) {
    // The item keeps its shortcut for display in the menu, but the key itself
    // is taken by a window shortcut that runs the File menu's rule first.
    item->setShortcutContext(Qt::WidgetShortcut);
    auto* shortcut = new QShortcut(item->shortcut(), this);
    connect(shortcut, &QShortcut::activated, this, [this, item] { runFileShortcut(item); });
}

// The items' enabled states are brought up to date when the File menu opens, so a key pressed with
// the menu closed could meet old ones. Applying the rule first makes the key do what the menu
// would allow at that moment.
void TForm1::runFileShortcut(QAction* item) {
    File1Click();
    if (item->isEnabled()) item->trigger();
}

void TForm1::FormCreate() {
    zorm::guarded(interaction_, [&] {
        ui_->ListBox1->clear();
        clearSkinLabels();
    });
}

void TForm1::clearSkinLabels() {
    for (QLabel* label : {ui_->Label4, ui_->Label5, ui_->Label6, ui_->Label11, ui_->Label12, ui_->Label14})
        label->clear();
}

// Open is the opposite of the other items: it is available while the document is empty, and they
// are available once a skin is recorded. It runs each time the menu is about to show and before
// each file shortcut.
void TForm1::File1Click() {
    zorm::guarded(interaction_, [&] {
        const bool skinRecorded = !doc_.empty();
        ui_->SaveGCFas->setEnabled(skinRecorded);
        ui_->ExtractAllBMP->setEnabled(skinRecorded);
        // The round-trip items follow Save as and Extract All Images.
        ui_->ImportFolder->setEnabled(skinRecorded);
        ui_->ExportAllPNG->setEnabled(skinRecorded);
        ui_->Open1->setEnabled(!skinRecorded);
    });
}

void TForm1::Open1Click() {
    zorm::guarded(interaction_, [&] {
        const std::optional<QString> chosen = interaction_.openFileName(kGcfFilter, QString());
        // No value means that the user cancelled; nothing has been changed by then. The other name
        // and folder questions here are treated the same way.
        if (!chosen) return;
        openSkin(*chosen);
    });
}

void TForm1::openSkin(const QString& path) {
    zorm::guarded(interaction_, [&] {
        // Cleared before loading, so that a load that fails does not leave the details of an
        // earlier picture on view.
        clearSkinLabels();
        // The document records the path first: whatever follows, this run's skin is chosen.
        const skin::LoadResult result = skin::LoadSkin(doc_, toPath(path), *observer_);
        // The returns below end the lambda, not openSkin, so skinOpened is emitted after a refused
        // skin too, and also after an exception, which guarded() has turned into a message by
        // then.
        switch (result) {
        case skin::LoadResult::TooManyPictures:
            interaction_.message(QStringLiteral("Skin includes more than 4096 pictures.\nPlease, mail to developer."),
                                 QStringLiteral("Error"));
            return;
        case skin::LoadResult::CannotOpen:
            interaction_.message(QStringLiteral("Can't open file!"), QStringLiteral("Error"));
            return;
        case skin::LoadResult::Loaded:
            break;
        }
        interaction_.message(QStringLiteral("Done. File was opened!"), QStringLiteral("Info"));
        ui_->ProgressBar->setValue(ui_->ProgressBar->minimum());
        if (ui_->ListBox1->count() > 0) {
            // The selection change shows the picture exactly as a click would.
            ui_->ListBox1->setCurrentRow(0);
        }
    });
    // Whatever the outcome, the overview shows what was listed.
    emit skinOpened();
}

// Qt keeps the current row apart from the selection, so a row can be current without being
// selected. Such a row counts as no choice, and the result is -1, as it is for an empty list.
int TForm1::selectedIndex() const {
    const int row = ui_->ListBox1->currentRow();
    if (row < 0 || !ui_->ListBox1->item(row)->isSelected()) return -1;
    return row;
}

const skin::PictureEntry& TForm1::entryAt(int index) const {
    // The check must come before the cast, which would turn -1 into a huge index and lose the
    // number for the failure message.
    if (index < 0) throw skin::listIndexOutOfBounds(index);
    return doc_.entry(static_cast<size_t>(index));
}

void TForm1::showDimensions(const skin::PictureEntry& entry) {
    ui_->Label6->setText(QStringLiteral("%1 x %2").arg(entry.width).arg(entry.height));
}

void TForm1::ListBox1Click() {
    zorm::guarded(interaction_, [&] {
        const int index = selectedIndex();
        if (index < 0) return;
        const skin::PictureEntry& entry = entryAt(index);
        // A picture that never decoded is the empty picture: the view shows nothing.
        ui_->Image1->setPicture(entry.picture);
        ui_->Label4->setText(fromText(skin::FormatPictureId(entry.identifier)));
        // The record's length includes its dimensions; the label shows the length without them, as
        // showReplaced() does with the other suffix.
        ui_->Label5->setText(QString::number(entry.recordLength - skin::kRecordDimensionsSize) + kSelectedSuffix);
        showDimensions(entry);
        emit pictureShown(index);
    });
}

// An index outside the list is ignored. The details follow from the selection change, which runs
// ListBox1Click; if the row is selected already there is no change, and nothing is shown afresh.
void TForm1::selectPicture(int index) {
    if (index < 0 || index >= ui_->ListBox1->count()) return;
    ui_->ListBox1->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TForm1::Button1Click() {
    zorm::guarded(interaction_, [&] {
        // An empty list makes the button do nothing, while a filled list with no row selected is
        // reported as a failure by the throw below.
        if (ui_->ListBox1->count() == 0) return;
        const int index = selectedIndex();
        if (index < 0) throw skin::listIndexOutOfBounds(index);
        const QString suggestion = ui_->ListBox1->item(index)->text() + QStringLiteral(".bmp");
        // BMP stays the first type and the one selected; PNG is offered after it.
        const std::optional<SaveChoice> chosen = interaction_.saveFileNameOfType(kBmpFilter, {kPngFilter}, suggestion);
        if (!chosen) return;
        // The chosen type decides the format, not the name typed: "a.bmp" saved as PNG becomes
        // "a.bmp.png". Both branches write the picture the view holds, not one read from the
        // document again.
        if (chosen->type == kPngFilter) {
            skinpng::WritePngFile(toPath(withExtension(chosen->name, QStringLiteral(".PNG"))),
                                  skin::ToRgba(ui_->Image1->picture()));
            return;
        }
        ui_->Image1->picture().encodeToFile(toPath(withExtension(chosen->name, QStringLiteral(".BMP"))));
    });
}

void TForm1::Button2Click() {
    zorm::guarded(interaction_, [&] {
        const int index = selectedIndex();
        if (index < 0) return;
        const std::optional<QString> chosen = interaction_.openFileName(kBmpFilter, QString());
        if (!chosen) return;
        uploadOverSelected(*chosen);
    });
}

// Replaces the selected picture and then shows it; without a selection it does nothing. Failures
// pass to the caller, and Button2Click catches them by calling this inside guarded(). If the
// replacement throws, showReplaced() is not reached and the old details stay on view.
void TForm1::uploadOverSelected(const QString& bmpPath) {
    const int index = selectedIndex();
    if (index < 0) return;
    replacePicture(index, bmpPath);
    showReplaced(index);
}

// The same steps for a BMP already in memory, whose bytes are moved on and not copied.
void TForm1::uploadOverSelected(std::vector<unsigned char> bmp) {
    const int index = selectedIndex();
    if (index < 0) return;
    replacePicture(index, std::move(bmp));
    showReplaced(index);
}

// Refreshes what a replacement can change: picture, length and dimensions. The identifier label is
// left alone, and pictureShown is not emitted, because the selection is the same.
void TForm1::showReplaced(int index) {
    const skin::PictureEntry& entry = entryAt(index);
    ui_->Image1->setPicture(entry.picture);
    ui_->Label5->setText(QString::number(entry.recordLength - skin::kRecordDimensionsSize) + kReplacedSuffix);
    showDimensions(entry);
}

void TForm1::replacePicture(int index, const QString& bmpPath) {
    if (index < 0) throw skin::listIndexOutOfBounds(index);
    // A failure leaves the entry as it was.
    skin::ReplacePicture(doc_, static_cast<size_t>(index), toPath(bmpPath));
    // Reached when ReplacePicture has not thrown, so a failed replacement is neither counted as
    // unsaved nor announced.
    noteReplaced(index);
}

void TForm1::replacePicture(int index, std::vector<unsigned char> bmp) {
    if (index < 0) throw skin::listIndexOutOfBounds(index);
    skin::ReplacePicture(doc_, static_cast<size_t>(index), std::move(bmp));
    noteReplaced(index);
}

// The set holds an index once however often that picture is replaced, so repeated uploads to one
// row count as one unsaved replacement. Code that replaces entries must call this, or a second
// replacement after a save goes uncounted.
void TForm1::noteReplaced(int index) {
    replacedSinceSave_.insert(index);
    emit pictureReplaced(index);
}

int TForm1::unsavedReplacements() const {
    // An entry counts when it is replaced and either was not replaced at the
    // last save or was replaced again since. Entries replaced through the core
    // directly are caught by the first half.
    int count = 0;
    const std::vector<skin::PictureEntry>& entries = doc_.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].replaced) continue;
        // Before the first save replacedAtSave_ is empty, so every replaced entry counts. Say 0
        // and 3 are replaced and saved: the result is 0. Replacing 3 again puts it in
        // replacedSinceSave_ and gives 1; replacing 5, which was not replaced at the save, gives
        // 2.
        const bool savedReplaced = i < replacedAtSave_.size() && replacedAtSave_[i];
        if (!savedReplaced || replacedSinceSave_.count(static_cast<int>(i)) > 0) ++count;
    }
    return count;
}

void TForm1::SaveGCFasClick() {
    zorm::guarded(interaction_, [&] {
        const QString suggestion = zorm::SuggestedSaveName(fromPath(doc_.path()));
        std::optional<QString> chosen = interaction_.saveFileName(kGcfFilter, suggestion);
        if (!chosen) return;
        const QString target = withExtension(*chosen, QStringLiteral(".GCF"));
        // Compared after the extension is added and without regard to case: with "/a/Skin.gcf"
        // open, both "/a/skin" and "/a/SKIN.GCF" are refused. WriteSkin is given the open skin's
        // path beside the target, so the two must not name the same file.
        if (fromPath(doc_.path()).toUpper() == target.toUpper()) {
            interaction_.message(QStringLiteral("The name of the file can't be how is open!\n") + target,
                                 QStringLiteral("Error"));
            return;
        }
        skin::WriteSkin(doc_, doc_.path(), toPath(target), *observer_);
        // Everything replaced so far is in a file now.
        replacedAtSave_.clear();
        // Runs after WriteSkin has returned; if it throws, the record of unsaved replacements
        // stays as it was and the question on exit still comes. The vector gets one flag per
        // entry, in entry order, as unsavedReplacements() reads it.
        for (const skin::PictureEntry& entry : doc_.entries()) replacedAtSave_.push_back(entry.replaced);
        replacedSinceSave_.clear();
        interaction_.message(QStringLiteral("File was saved!\n") + target, QStringLiteral("Info"));
    });
}

void TForm1::ExtractAllBMPClick() {
    zorm::guarded(interaction_, [&] {
        const std::string folder = skin::SkinStem(doc_.path());
        {
            // The skin is opened before the question, so if opening throws, the user is not asked
            // at all. Answering no leaves the block and closes the file.
            skin::FileStream skinFile(doc_.path(), skin::FileStream::Mode::Read);
            const bool confirmed = interaction_.askYesNo(
                QStringLiteral("Are you sure?\nDestination folder: ") + fromPath(folder),
                QStringLiteral("Extract All Files"));
            if (!confirmed) return;
            skin::ExtractAllPictures(doc_, skinFile, folder, *observer_);
        }  // the skin file is closed before the message
        interaction_.message(QStringLiteral("All pictures were saved in folder: ") + fromPath(folder),
                             QStringLiteral("Info"));
        ui_->ProgressBar->setValue(ui_->ProgressBar->minimum());
    });
}

// True means that the run may end: either nothing is unsaved, and no question is asked, or the
// user agreed to lose the replacements.
bool TForm1::mayEndRun() {
    const int unsaved = unsavedReplacements();
    if (unsaved == 0) return true;
    const QString text =
        unsaved == 1 ? QStringLiteral(
                           "1 picture was replaced and has not been saved.\nThe replacement will be lost. Exit anyway?")
                     : QStringLiteral(
                           "%1 pictures were replaced and have not been saved.\n"
                           "The replacements will be lost. Exit anyway?")
                           .arg(unsaved);
    return interaction_.askYesNo(text, kApplicationTitle);
}

void TForm1::ImportFolderClick() {
    zorm::guarded(interaction_, [&] {
        const std::optional<QString> folder = interaction_.folderName(fromPath(skin::SkinStem(doc_.path())));
        if (!folder) return;
        const std::string folderPath = toPath(*folder);
        // The dialog gets a function that plans, not a finished plan, so a plan can be made for
        // either setting of keepFormat. The function refers to folderPath, which therefore has to
        // be declared before the dialog and outlive it.
        ImportDialog dialog(
            *folder,
            [&](bool keepFormat) {
                skin::ImportPlan plan = skin::PlanImport(
                    doc_, folderPath, {.keepFormat = keepFormat, .decodePng = skinpng::DecodePng}, *observer_);
                ui_->ProgressBar->setValue(ui_->ProgressBar->minimum());
                return plan;
            },
            this);
        // Planning leaves the choice open; when the review is declined, the function ends here and
        // ApplyImport is not called.
        if (!interaction_.reviewImport(dialog)) return;
        // Replaced in memory, as an upload is; every row is checked before any changes.
        const std::vector<size_t> chosen = dialog.chosenRows();
        skin::ApplyImport(doc_, dialog.plan(), chosen, *observer_);
        // Rows are entries, in order: each replaced one counts as unsaved and
        // has its thumbnail made again.
        for (const size_t row : chosen) noteReplaced(static_cast<int>(row));
        ui_->ProgressBar->setValue(ui_->ProgressBar->minimum());
        // The selected picture may be among those replaced, but the selection itself has not
        // changed, so no signal would refresh the details. With no row selected the call does
        // nothing.
        ListBox1Click();
    });
}

void TForm1::ExportAllPNGClick() {
    zorm::guarded(interaction_, [&] {
        const std::optional<QString> folder = interaction_.folderName(fromPath(skin::SkinStem(doc_.path())));
        if (!folder) return;
        const size_t written = skinpng::ExportAllPictures(doc_, toPath(*folder), *observer_);
        ui_->ProgressBar->setValue(ui_->ProgressBar->minimum());
        interaction_.message(QStringLiteral("%1 pictures were exported as PNG to folder: ").arg(written) + *folder,
                             QStringLiteral("Info"));
    });
}

void TForm1::N3Click() {
    // Ends the run at once, nothing saved; only replacements not yet saved
    // are worth a question.
    if (!mayEndRun()) return;
    // Set before close(), so that closeEvent does not ask the same question a second time.
    endConfirmed_ = true;
    close();
    QCoreApplication::exit(0);
}

void TForm1::Overview1Click() {
    zorm::guarded(interaction_, [&] {
        // Made on first use and shown again afterwards; raise() and activateWindow() bring it
        // forward when it is already open behind other windows.
        if (!overview_) overview_ = new OverviewWindow(*this);
        overview_->show();
        overview_->raise();
        overview_->activateWindow();
    });
}

void TForm1::N5Click() {
    zorm::guarded(interaction_, [&] {
        // Checked before the main window is disabled: without an About window there would be
        // nothing to enable it again.
        if (!about_) return;
        setEnabled(false);
        about_->show();
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the user declines. Once the end is confirmed,
    // here or in N3Click, the flag stays set, so a further close event passes without a question.
    if (!endConfirmed_ && !mayEndRun()) {
        event->ignore();
        return;
    }
    endConfirmed_ = true;
    // Closing the main window ends the application, About and overview included.
    if (about_) about_->hide();
    if (overview_) overview_->close();
    event->accept();
}
