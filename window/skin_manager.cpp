#include "window/skin_manager.h"

#include <chrono>

#include "skin/edit_history.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/import_plan.h"
#include "skin/observer.h"
#include "skin/replace_picture.h"
#include "skin/rgba_picture.h"
#include "skin/skin_diff.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin_png/png_codec.h"
#include "window/failure_display.h"
#include "window/import_review.h"
#include "window/names.h"
#include "window/texts.h"

namespace window {

namespace {
std::string str(std::string_view text) { return std::string(text); }
}  // namespace

// Shows the core's reports in the window: the skin size and counts in the
// labels at once, the progress in the bar, and the listed names in the list,
// gathered and appended in one step when the operation ends, so a large skin
// does not repaint the list once per name.
class ViewObserver final : public skin::SkinObserver {
public:
    // progressOnly: only the bar shows the reports (loading the skin compared
    // with, whose figures are not the open skin's).
    explicit ViewObserver(WindowView& view, bool progressOnly = false) : view_(view), progressOnly_(progressOnly) {}

    void skinSize(int64_t bytes) override {
        if (!progressOnly_) view_.setLabel(ValueLabel::SkinSize, std::to_string(bytes));
    }
    void pictureCount(uint16_t count) override {
        if (!progressOnly_) view_.setLabel(ValueLabel::PictureCount, std::to_string(count));
    }
    void objectCount(uint16_t count) override {
        if (!progressOnly_) view_.setLabel(ValueLabel::ObjectCount, std::to_string(count));
    }
    void progressRange(int minimum, int maximum, int position) override {
        // An empty range would make some progress bars busy indicators: show it empty.
        if (maximum <= minimum) maximum = minimum + 1;
        minimum_ = minimum;
        steps_ = static_cast<int64_t>(maximum) - minimum;
        view_.setProgressRange(minimum, maximum, position);
        lastPaint_ = Clock::now();
    }
    void pictureListed(const std::string& displayName) override {
        if (!progressOnly_) pending_.push_back(displayName);
    }
    void progressPosition(int position) override { view_.setProgressPosition(position, paintNow()); }

    // The names listed so far go to the view's list.
    int flushNames() {
        const int added = static_cast<int>(pending_.size());
        if (added > 0) view_.appendListItems(pending_);
        pending_.clear();
        return added;
    }
    void resetProgress() { view_.setProgressPosition(minimum_, true); }

private:
    using Clock = std::chrono::steady_clock;
    // Ranges up to this many steps repaint on every step; longer ones at most
    // once per interval, so painting never dominates a long operation.
    static constexpr int64_t kPaintEveryStepUpTo = 100;
    static constexpr std::chrono::milliseconds kPaintInterval{30};

    bool paintNow() {
        if (steps_ <= kPaintEveryStepUpTo) return true;
        const Clock::time_point now = Clock::now();
        if (now - lastPaint_ < kPaintInterval) return false;
        lastPaint_ = now;
        return true;
    }

    WindowView& view_;
    bool progressOnly_ = false;
    std::vector<std::string> pending_;
    int minimum_ = 0;
    int64_t steps_ = 100;
    Clock::time_point lastPaint_{};
};

SkinManager::SkinManager(WindowView& view, UserInteraction& interaction)
    : view_(view),
      interaction_(interaction),
      observer_(std::make_unique<ViewObserver>(view)),
      progress_(std::make_unique<ViewObserver>(view, true)),
      overview_(
          doc_, [this](int index) { selectPicture(index); }, [this](int item) { showDifference(item); }) {}

SkinManager::~SkinManager() = default;

void SkinManager::FormCreate() {
    Guarded(interaction_, [&] {
        view_.clearList();
        listed_ = 0;
        clearSkinLabels();
    });
}

void SkinManager::clearSkinLabels() {
    for (ValueLabel label : {ValueLabel::PictureId, ValueLabel::PictureLength, ValueLabel::PictureSize,
                             ValueLabel::ObjectCount, ValueLabel::PictureCount, ValueLabel::SkinSize})
        view_.setLabel(label, {});
}

void SkinManager::File1Click() {
    Guarded(interaction_, [&] {
        const bool skinRecorded = !doc_.empty();
        view_.enableMenuItem(MenuCommand::Open, !skinRecorded);
        view_.enableMenuItem(MenuCommand::SaveAs, skinRecorded);
        view_.enableMenuItem(MenuCommand::ExtractAll, skinRecorded);
        // The round-trip items follow Save as and Extract All Images.
        view_.enableMenuItem(MenuCommand::ImportFolder, skinRecorded);
        view_.enableMenuItem(MenuCommand::ExportAllPng, skinRecorded);
        view_.enableMenuItem(MenuCommand::CompareWith, skinRecorded);
    });
}

bool SkinManager::fileItemEnabled(MenuCommand item) {
    File1Click();
    return item == MenuCommand::Open ? doc_.empty() : !doc_.empty();
}

void SkinManager::Open1Click() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> chosen = interaction_.openFileName(str(text::kGcfFilter), {});
        if (!chosen) return;
        openSkin(*chosen);
    });
}

void SkinManager::openSkin(const std::string& path) {
    Guarded(interaction_, [&] {
        clearSkinLabels();
        skin::LoadResult result{};
        try {
            // The document records the path first: whatever follows, this run's skin is chosen.
            result = skin::LoadSkin(doc_, path, *observer_);
        } catch (...) {
            // The list keeps the names added before the failure.
            listed_ += observer_->flushNames();
            throw;
        }
        listed_ += observer_->flushNames();
        switch (result) {
        case skin::LoadResult::TooManyPictures:
            interaction_.message(str(skin::kTooManyPicturesText) + str(text::kMailToDeveloper), str(text::kError));
            return;
        case skin::LoadResult::CannotOpen: interaction_.message(str(text::kCannotOpen), str(text::kError)); return;
        case skin::LoadResult::Loaded: break;
        }
        interaction_.message(str(text::kOpened), str(text::kInfo));
        observer_->resetProgress();
        // The first picture is shown exactly as a click on it would show it.
        if (listed_ > 0) selectPicture(0);
    });
    // Whatever the outcome, the overview shows what was listed.
    overview_.reload();
    overview_.follow(selected_);
    view_.overviewChanged();
}

const skin::PictureEntry& SkinManager::entryAt(int index) const {
    if (index < 0) throw skin::listIndexOutOfBounds(index);
    return doc_.entry(static_cast<size_t>(index));
}

std::string SkinManager::lengthText(int index, bool replaced) const {
    return std::to_string(skin::DisplayedLength(entryAt(index))) +
           str(replaced ? text::kReplacedSuffix : text::kSelectedSuffix);
}

namespace {
std::string dimensionsText(const skin::PictureEntry& entry) {
    return std::to_string(entry.width) + " x " + std::to_string(entry.height);
}
}  // namespace

void SkinManager::showDetails(int index) {
    const skin::PictureEntry& entry = entryAt(index);
    // The preview's own copy; a picture that never decoded is the empty picture.
    shown_ = entry.picture;
    view_.showPicture(shown_);
    view_.setLabel(ValueLabel::PictureId, skin::FormatPictureId(entry.identifier));
    view_.setLabel(ValueLabel::PictureLength, lengthText(index, false));
    view_.setLabel(ValueLabel::PictureSize, dimensionsText(entry));
    if (overview_.follow(index)) view_.overviewMarkChanged();
}

void SkinManager::ListBox1Click(int selectedRow) {
    Guarded(interaction_, [&] {
        selected_ = selectedRow;
        if (selectedRow < 0) return;
        showDetails(selectedRow);
    });
}

void SkinManager::selectPicture(int index) {
    if (index < 0 || index >= listed_) return;
    view_.selectListRow(index);
    ListBox1Click(index);
}

void SkinManager::Button1Click() {
    Guarded(interaction_, [&] {
        if (listed_ == 0) return;
        if (selected_ < 0) throw skin::listIndexOutOfBounds(selected_);
        const std::string suggestion = skin::DisplayName(static_cast<size_t>(selected_)) + ".bmp";
        // BMP stays the first type and the one selected; PNG is offered after it.
        const std::optional<SaveChoice> chosen =
            interaction_.saveFileNameOfType(str(text::kBmpFilter), {str(text::kPngFilter)}, suggestion);
        if (!chosen) return;
        if (chosen->type == text::kPngFilter) {
            skinpng::WritePngFile(WithExtension(chosen->name, ".PNG"), skin::ToRgba(shown_));
            return;
        }
        shown_.encodeToFile(WithExtension(chosen->name, ".BMP"));
    });
}

void SkinManager::Button2Click() {
    Guarded(interaction_, [&] {
        if (selected_ < 0) return;
        const std::optional<std::string> chosen = interaction_.openFileName(str(text::kBmpFilter), {});
        if (!chosen) return;
        replaceSelected(*chosen);
    });
}

void SkinManager::replaceSelected(const std::string& bmpPath) {
    const int index = selected_;
    if (index < 0) return;
    // A failure leaves the entry as it was.
    replaceAsStep([&] { skin::ReplacePicture(doc_, static_cast<size_t>(index), bmpPath); });
    showReplaced(index);
}

void SkinManager::replaceSelected(std::vector<unsigned char> bmp) {
    const int index = selected_;
    if (index < 0) return;
    replaceAsStep([&] { skin::ReplacePicture(doc_, static_cast<size_t>(index), std::move(bmp)); });
    showReplaced(index);
}

const skin::EditStep* SkinManager::replaceAsStep(const std::function<void()>& change) {
    const size_t stepsBefore = history_.undoCount();
    try {
        history_.record(doc_, change);
    } catch (...) {
        // What a change did before it failed stays, and is a step to undo.
        if (history_.undoCount() != stepsBefore) noteStep(history_.lastDone());
        throw;
    }
    if (history_.undoCount() == stepsBefore) return nullptr;
    noteStep(history_.lastDone());
    return &history_.lastDone();
}

void SkinManager::noteStep(const skin::EditStep& step) {
    for (const skin::PictureChange& changed : step.changes) noteReplaced(static_cast<int>(changed.index));
}

void SkinManager::showReplaced(int index) {
    const skin::PictureEntry& entry = entryAt(index);
    shown_ = entry.picture;
    view_.showPicture(shown_);
    view_.setLabel(ValueLabel::PictureLength, lengthText(index, true));
    view_.setLabel(ValueLabel::PictureSize, dimensionsText(entry));
}

void SkinManager::noteReplaced(int index) {
    // A replaced picture may join or leave what the overview's filter keeps.
    if (overview_.pictureChanged(index)) view_.overviewChanged();
    else view_.overviewPictureChanged(index);
}

void SkinManager::Edit1Click() {
    Guarded(interaction_, [&] {
        view_.enableMenuItem(MenuCommand::Undo, history_.canUndo());
        view_.enableMenuItem(MenuCommand::Redo, history_.canRedo());
        view_.enableMenuItem(MenuCommand::RevertPicture, selectedDiffersFromOpened());
    });
}

bool SkinManager::editItemEnabled(MenuCommand item) {
    Edit1Click();
    if (item == MenuCommand::Undo) return history_.canUndo();
    if (item == MenuCommand::Redo) return history_.canRedo();
    return item == MenuCommand::RevertPicture && selectedDiffersFromOpened();
}

bool SkinManager::menuItemEnabled(MenuCommand item) {
    const bool editItem = item == MenuCommand::Undo || item == MenuCommand::Redo || item == MenuCommand::RevertPicture;
    return editItem ? editItemEnabled(item) : fileItemEnabled(item);
}

bool SkinManager::selectedDiffersFromOpened() const {
    return selected_ >= 0 && static_cast<size_t>(selected_) < doc_.entries().size() &&
           doc_.changedSinceOpened(static_cast<size_t>(selected_));
}

void SkinManager::Undo1Click() {
    Guarded(interaction_, [&] {
        if (!history_.canUndo()) return;
        const skin::EditStep& step = history_.undo(doc_);
        noteStep(step);
        showStep(step);
    });
}

void SkinManager::Redo1Click() {
    Guarded(interaction_, [&] {
        if (!history_.canRedo()) return;
        const skin::EditStep& step = history_.redo(doc_);
        noteStep(step);
        showStep(step);
    });
}

void SkinManager::RevertPicture1Click() {
    Guarded(interaction_, [&] {
        if (!selectedDiffersFromOpened()) return;
        const size_t index = static_cast<size_t>(selected_);
        if (const skin::EditStep* step = replaceAsStep([&] { skin::RevertPicture(doc_, index); })) showStep(*step);
    });
}

void SkinManager::showStep(const skin::EditStep& step) {
    // The selected picture stays when the step changed it; otherwise the
    // step's first picture is selected, so the user sees what changed.
    int shown = static_cast<int>(step.changes.front().index);
    for (const skin::PictureChange& changed : step.changes)
        if (static_cast<int>(changed.index) == selected_) shown = selected_;
    if (shown >= listed_) return;
    if (shown != selected_) {
        view_.selectListRow(shown);
        selected_ = shown;
        view_.setLabel(ValueLabel::PictureId, skin::FormatPictureId(entryAt(shown).identifier));
        if (overview_.follow(shown)) view_.overviewMarkChanged();
    }
    showReplaced(shown);
}

int SkinManager::unsavedReplacements() const { return static_cast<int>(doc_.unsavedReplacements()); }

void SkinManager::SaveGCFasClick() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> chosen =
            interaction_.saveFileName(str(text::kGcfFilter), skin::SuggestedSaveName(doc_.path()));
        if (!chosen) return;
        const std::string target = WithExtension(*chosen, ".GCF");
        if (SameNameIgnoringCase(doc_.path(), target)) {
            interaction_.message(str(text::kSameName) + target, str(text::kError));
            return;
        }
        // Marks every replacement saved once the file is written.
        skin::WriteSkin(doc_, doc_.path(), target, *observer_);
        interaction_.message(str(text::kSaved) + target, str(text::kInfo));
    });
}

void SkinManager::ExtractAllBMPClick() {
    Guarded(interaction_, [&] {
        const std::string folder = skin::SkinStem(doc_.path());
        {
            skin::FileStream skinFile(doc_.path(), skin::FileStream::Mode::Read);
            if (!interaction_.askYesNo(str(text::kExtractQuestion) + folder, str(text::kExtractCaption),
                                       QuestionIcon::None))
                return;
            skin::ExtractAllPictures(doc_, skinFile, folder, *observer_);
        }  // the skin file is closed before the message
        interaction_.message(str(text::kExtracted) + folder, str(text::kInfo));
        observer_->resetProgress();
    });
}

void SkinManager::ImportFolderClick() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> folder = interaction_.folderName(skin::SkinStem(doc_.path()));
        if (!folder) return;
        ImportReview review(
            *folder,
            [&](bool keepFormat) {
                skin::ImportPlan plan = skin::PlanImport(
                    doc_, *folder, {.keepFormat = keepFormat, .decodePng = skinpng::DecodePng}, *observer_);
                observer_->resetProgress();
                return plan;
            },
            &doc_);
        if (!interaction_.reviewImport(review)) return;
        // Replaced in memory, as an upload is, and undone as one step; every
        // row is checked before any changes.
        const std::vector<size_t> chosen = review.chosenRows();
        replaceAsStep([&] { skin::ApplyImport(doc_, review.plan(), chosen, *observer_); });
        observer_->resetProgress();
        ListBox1Click(selected_);
    });
}

void SkinManager::ExportAllPNGClick() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> folder = interaction_.folderName(skin::SkinStem(doc_.path()));
        if (!folder) return;
        const size_t written = skinpng::ExportAllPictures(doc_, *folder, *observer_);
        observer_->resetProgress();
        interaction_.message(std::to_string(written) + str(text::kExportedPng) + *folder, str(text::kInfo));
    });
}

void SkinManager::CompareWith1Click() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> chosen = interaction_.openFileName(str(text::kGcfFilter), {});
        if (!chosen) return;
        auto other = std::make_unique<skin::SkinDocument>();
        skin::LoadResult result{};
        try {
            result = skin::LoadSkin(*other, *chosen, *progress_);
        } catch (...) {
            progress_->resetProgress();
            throw;
        }
        switch (result) {
        case skin::LoadResult::TooManyPictures:
            progress_->resetProgress();
            interaction_.message(str(skin::kTooManyPicturesText) + str(text::kMailToDeveloper), str(text::kError));
            return;
        case skin::LoadResult::CannotOpen:
            progress_->resetProgress();
            interaction_.message(str(text::kCannotOpen), str(text::kError));
            return;
        case skin::LoadResult::Loaded: break;
        }
        // The open skin as it is now, its replaced pictures included.
        skin::SkinDiff diff;
        try {
            diff = skin::DiffSkins(doc_, *other, {}, *progress_);
        } catch (...) {
            progress_->resetProgress();
            throw;
        }
        progress_->resetProgress();
        overview_.compare(*chosen, std::move(other), std::move(diff));
        view_.overviewChanged();
        view_.showOverview();
    });
}

void SkinManager::endComparison() {
    Guarded(interaction_, [&] {
        if (!overview_.comparing()) return;
        overview_.endComparison();
        view_.overviewChanged();
    });
}

void SkinManager::showDifference(int item) {
    Guarded(interaction_, [&] { view_.showSideBySide(overview_.sideBySide(item)); });
}

bool SkinManager::mayEndRun() {
    const int unsaved = unsavedReplacements();
    if (unsaved == 0) return true;
    const std::string question =
        unsaved == 1 ? str(text::kExitOne) : std::to_string(unsaved) + str(text::kExitSeveralTail);
    return interaction_.askYesNo(question, str(text::kApplicationTitle), QuestionIcon::Question);
}

void SkinManager::N3Click() {
    // Ends the run at once, nothing saved; only replacements not yet saved
    // are worth a question.
    if (!mayEndRun()) return;
    endConfirmed_ = true;
    view_.endRun();
}

bool SkinManager::closeRequested() {
    if (endConfirmed_) return true;
    if (!mayEndRun()) return false;
    endConfirmed_ = true;
    return true;
}

void SkinManager::N5Click() {
    Guarded(interaction_, [&] {
        view_.setMainWindowEnabled(false);
        view_.showAbout();
    });
}

void SkinManager::AboutOkClick() {
    Guarded(interaction_, [&] {
        view_.setMainWindowEnabled(true);
        view_.hideAbout();
    });
}

void SkinManager::Overview1Click() {
    Guarded(interaction_, [&] { view_.showOverview(); });
}

bool SkinManager::acceptsDrop(const std::vector<std::string>& paths, bool overPanel) const {
    const DroppedFile file = DroppedFileOf(paths);
    switch (file.kind) {
    case DroppedFile::Skin: return doc_.empty();
    case DroppedFile::Picture: return selected_ >= 0 && overPanel;
    case DroppedFile::None: break;
    }
    return false;
}

void SkinManager::dropFiles(const std::vector<std::string>& paths, bool overPanel) {
    if (!acceptsDrop(paths, overPanel)) return;
    const DroppedFile file = DroppedFileOf(paths);
    if (file.kind == DroppedFile::Skin) {
        openSkin(file.path);
        return;
    }
    Guarded(interaction_, [&] {
        if (!interaction_.askYesNo(ReplaceQuestion(selected_, file.path), str(text::kApplicationTitle),
                                   QuestionIcon::Question))
            return;
        replaceSelected(DroppedPictureAsBmp(file.path));
    });
}

}  // namespace window
