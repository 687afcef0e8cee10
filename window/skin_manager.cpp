#include "window/skin_manager.h"

#include <chrono>
#include <optional>
#include <utility>

#include "skin/edit_history.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/import_plan.h"
#include "skin/observer.h"
#include "skin/replace_picture.h"
#include "skin/rgba_picture.h"
#include "skin/save_document.h"
#include "skin/skin_diff.h"
#include "skin/skin_format.h"
#include "skin/skin_loader.h"
#include "skin_png/png_codec.h"
#include "window/failure_display.h"
#include "window/import_review.h"
#include "window/main_form.h"
#include "window/names.h"
#include "window/texts.h"

#ifdef ZORM_MOD_PACKS
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "skin/carry_plan.h"
#include "skin/utf8_path.h"
#include "skin_pack/nothing_to_pack.h"
#include "skin_pack/pack_carry.h"
#include "skin_pack/pack_file.h"
#endif

namespace window {

namespace {
std::string str(std::string_view text) { return std::string(text); }
}  // namespace

// What the progress bar shows: its range and position as last set.
struct ProgressBarState {
    int minimum = 0;
    int maximum = 100;  // the bar's design range
    int position = 0;
};

// Shows the core's reports in the window: the skin size and counts in the
// labels at once, the progress in the bar, and the listed names in the list,
// gathered and appended in one step when the operation ends, so a large skin
// does not repaint the list once per name.
class ViewObserver final : public skin::SkinObserver {
public:
    // progressOnly: only the bar shows the reports (loading the skin compared
    // with, whose figures are not the open skin's). bar: the bar's state,
    // shared by every observer that moves it.
    ViewObserver(WindowView& view, ProgressBarState& bar, ProgressClock clock, bool progressOnly = false)
        : view_(view), bar_(bar), clock_(std::move(clock)), progressOnly_(progressOnly) {}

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
        steps_ = static_cast<int64_t>(maximum) - minimum;
        bar_ = {minimum, maximum, position};
        view_.setProgressRange(minimum, maximum, position);
        lastPaint_ = clock_();
    }
    void pictureListed(const std::string& displayName) override {
        if (!progressOnly_) pending_.push_back(displayName);
    }
    void progressPosition(int position) override {
        bar_.position = position;
        view_.setProgressPosition(position, paintNow());
    }

    // The names listed so far go to the view's list.
    int flushNames() {
        const int added = static_cast<int>(pending_.size());
        if (added > 0) view_.appendListItems(pending_);
        pending_.clear();
        return added;
    }
    void resetProgress() { showPosition(bar_.minimum); }
    // The operation went through: the bar shows it full, whatever step the
    // core reported last.
    void fillProgress() { showPosition(bar_.maximum); }
    // The bar shows state again, painted at once.
    void restore(const ProgressBarState& state) {
        bar_ = state;
        view_.setProgressRange(state.minimum, state.maximum, state.position);
    }

private:
    // Ranges up to this many steps repaint on every step; longer ones at most
    // once per interval, so painting never dominates a long operation.
    static constexpr int64_t kPaintEveryStepUpTo = 100;
    static constexpr std::chrono::milliseconds kPaintInterval{30};

    void showPosition(int position) {
        bar_.position = position;
        view_.setProgressPosition(position, true);
    }
    bool paintNow() {
        if (steps_ <= kPaintEveryStepUpTo) return true;
        const std::chrono::steady_clock::time_point now = clock_();
        if (now - lastPaint_ < kPaintInterval) return false;
        lastPaint_ = now;
        return true;
    }

    WindowView& view_;
    ProgressBarState& bar_;
    ProgressClock clock_;
    bool progressOnly_ = false;
    std::vector<std::string> pending_;
    int64_t steps_ = 100;
    std::chrono::steady_clock::time_point lastPaint_{};
};

SkinManager::SkinManager(WindowView& view, UserInteraction& interaction, ProgressClock clock)
    : view_(view),
      interaction_(interaction),
      bar_(std::make_unique<ProgressBarState>()),
      observer_(std::make_unique<ViewObserver>(view, *bar_, clock)),
      progress_(std::make_unique<ViewObserver>(view, *bar_, clock, true)),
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

bool SkinManager::itemEnabled(MenuCommand command) const {
    switch (command) {
    case MenuCommand::Open: return doc_.empty();
    // The round-trip items follow Save as and Extract All Images.
    case MenuCommand::SaveAs:
    case MenuCommand::ExtractAll:
    case MenuCommand::ImportFolder:
    case MenuCommand::ExportAllPng:
    case MenuCommand::CompareWith:
    case MenuCommand::ApplyModPack:
    case MenuCommand::MakeModPack: return !doc_.empty();
    case MenuCommand::Undo: return history_.canUndo();
    case MenuCommand::Redo: return history_.canRedo();
    case MenuCommand::RevertPicture: return selectedDiffersFromOpened();
    }
    return false;
}

void SkinManager::menuOpened(std::string_view menu) {
    Guarded(interaction_, [&] {
        for (const form::CommandItem& item : form::kMenuCommands) {
            const form::MenuEntry* entry = form::FindMenuEntry(item.item);
            if (entry != nullptr && entry->parent == menu)
                view_.enableMenuItem(item.command, itemEnabled(item.command));
        }
    });
}

void SkinManager::File1Click() { menuOpened("File1"); }

void SkinManager::Edit1Click() { menuOpened("Edit1"); }

namespace {
// What each item of form::kMenu runs.
struct MenuAction {
    std::string_view item;
    void (SkinManager::*run)();
};
constexpr MenuAction kMenuActions[] = {
    {"Open1", &SkinManager::Open1Click},
    {"SaveGCFas", &SkinManager::SaveGCFasClick},
    {"ExtractAllBMP", &SkinManager::ExtractAllBMPClick},
    {"ImportFolder", &SkinManager::ImportFolderClick},
    {"ExportAllPNG", &SkinManager::ExportAllPNGClick},
    {"CompareWith1", &SkinManager::CompareWith1Click},
#ifdef ZORM_MOD_PACKS
    {"ApplyModPack1", &SkinManager::ApplyModPack1Click},
    {"MakeModPack1", &SkinManager::MakeModPack1Click},
#endif
    {"N3", &SkinManager::N3Click},
    {"Undo1", &SkinManager::Undo1Click},
    {"Redo1", &SkinManager::Redo1Click},
    {"RevertPicture1", &SkinManager::RevertPicture1Click},
    {"Overview1", &SkinManager::Overview1Click},
    {"N5", &SkinManager::N5Click},
};
}  // namespace

void SkinManager::runMenuItem(std::string_view name, Activation how) {
    const form::MenuEntry* entry = form::FindMenuEntry(name);
    if (entry == nullptr) return;
    if (how == Activation::Shortcut) {
        // The key activates the item's menu first, as opening it would; the
        // item acts only if the rule leaves it enabled. Exit, never disabled,
        // still activates the File menu.
        menuOpened(entry->parent);
        const std::optional<MenuCommand> command = form::CommandOf(name);
        if (command && !itemEnabled(*command)) return;
    }
    for (const MenuAction& action : kMenuActions)
        if (action.item == name) (this->*action.run)();
}

void SkinManager::Open1Click() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> chosen =
            interaction_.openFileName(str(text::kOpenTitle), str(text::kGcfFilter), {});
        if (!chosen) return;
        openSkin(*chosen);
    });
}

void SkinManager::openSkin(const std::string& path) {
    const ProgressBarState barBefore = *bar_;
    const bool noSkinBefore = doc_.empty();
    bool loadedNothing = false;
    Guarded(interaction_, [&] {
        clearSkinLabels();
        skin::LoadResult result{};
        try {
            // The document records the path first: the load that follows is this run's skin.
            result = skin::LoadSkin(doc_, path, *observer_);
        } catch (...) {
            // The list keeps the names added before the failure.
            listed_ += observer_->flushNames();
            loadedNothing = noSkinBefore && doc_.entries().empty();
            throw;
        }
        listed_ += observer_->flushNames();
        switch (result) {
        case skin::LoadResult::TooManyPictures:
            loadedNothing = noSkinBefore;
            interaction_.message(str(skin::kTooManyPicturesText) + str(text::kMailToDeveloper), str(text::kError));
            return;
        case skin::LoadResult::CannotOpen:
            loadedNothing = noSkinBefore;
            interaction_.message(str(text::kCannotOpen), str(text::kError));
            return;
        case skin::LoadResult::Loaded: break;
        }
        // Every picture is in: the bar is full while the message is up.
        observer_->fillProgress();
        interaction_.message(str(text::kOpened), str(text::kInfo));
        observer_->resetProgress();
        // The first picture is shown exactly as a click on it would show it.
        if (listed_ > 0) selectPicture(0);
    });
    // Nothing was loaded: another Open (or a dropped skin) may try again.
    if (loadedNothing) forgetFailedOpen(barBefore);
    // Whatever the outcome, the overview shows what was listed.
    overview_.reload();
    overview_.follow(selected_);
    view_.overviewChanged();
}

void SkinManager::forgetFailedOpen(const ProgressBarState& barBefore) {
    doc_ = skin::SkinDocument{};
    listed_ = 0;
    selected_ = -1;
    clearSkinLabels();
    observer_->restore(barBefore);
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
    return std::to_string(entry.width) + str(text::kTimes) + std::to_string(entry.height);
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
        const std::optional<SaveChoice> chosen = interaction_.saveFileNameOfType(
            str(text::kSaveAsTitle), str(text::kBmpFilter), {str(text::kPngFilter)}, suggestion);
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
        const std::optional<std::string> chosen =
            interaction_.openFileName(str(text::kOpenTitle), str(text::kBmpFilter), {});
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
        const std::optional<std::string> chosen = interaction_.saveFileName(
            str(text::kSaveAsTitle), str(text::kGcfFilter), skin::SuggestedSaveName(doc_.path()));
        if (!chosen) return;
        const std::string target = WithExtension(*chosen, ".GCF");
        if (SameNameIgnoringCase(doc_.path(), target)) {
            interaction_.message(str(text::kSameName) + target, str(text::kError));
            return;
        }
        // Marks every replacement saved once the file is written.
        skin::SaveDocument(doc_, target, *observer_);
        interaction_.message(str(text::kSaved) + target, str(text::kInfo));
    });
}

void SkinManager::ExtractAllBMPClick() {
    Guarded(interaction_, [&] {
        const std::string folder = skin::SkinStem(doc_.path());
        {
            skin::FileStream skinFile(doc_.path(), skin::FileStream::Mode::Read);
            if (!interaction_.askYesNo(str(text::kExtractQuestion) + folder, str(text::kExtractCaption),
                                       QuestionIcon::None, Answer::Yes))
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
        const std::optional<std::string> chosen =
            interaction_.openFileName(str(text::kCompareWithTitle), str(text::kGcfFilter), {});
        if (!chosen) return;
        std::unique_ptr<skin::SkinDocument> other = loadOtherSkin(*chosen);
        if (!other) return;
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

std::unique_ptr<skin::SkinDocument> SkinManager::loadOtherSkin(const std::string& path) {
    auto other = std::make_unique<skin::SkinDocument>();
    skin::LoadResult result{};
    try {
        result = skin::LoadSkin(*other, path, *progress_);
    } catch (...) {
        progress_->resetProgress();
        throw;
    }
    switch (result) {
    case skin::LoadResult::TooManyPictures:
        progress_->resetProgress();
        interaction_.message(str(skin::kTooManyPicturesText) + str(text::kMailToDeveloper), str(text::kError));
        return nullptr;
    case skin::LoadResult::CannotOpen:
        progress_->resetProgress();
        interaction_.message(str(text::kCannotOpen), str(text::kError));
        return nullptr;
    case skin::LoadResult::Loaded: break;
    }
    return other;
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
    // Yes loses the replacements: Enter keeps them.
    return interaction_.askYesNo(question, str(text::kApplicationTitle), QuestionIcon::Question, Answer::No);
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
                                   QuestionIcon::Question, Answer::Yes))
            return;
        replaceSelected(DroppedPictureAsBmp(file.path));
    });
}

#ifdef ZORM_MOD_PACKS

void SkinManager::ApplyModPack1Click() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> chosen =
            interaction_.openFileName(str(text::kApplyPackTitle), str(text::kPackFilter), {});
        if (!chosen) return;
        // A pack is checked whole before it is planned: a refusal names it.
        const skin::pack::ModPack pack = skin::pack::ReadPack(*chosen);
        skin::CarryPlan plan, preferred;
        try {
            // The open skin as it is now, its replaced pictures included.
            plan = skin::pack::PlanPackCarry(pack, doc_, {.pairBy = pack.pairing}, *progress_);
            // The pack's pictures of the conflicts, for the rows the user checks.
            preferred =
                plan.count(skin::CarryAction::Conflict) == 0
                    ? plan
                    : skin::pack::PlanPackCarry(pack, doc_, {.pairBy = pack.pairing, .preferEdited = true}, *progress_);
        } catch (...) {
            progress_->resetProgress();
            throw;
        }
        progress_->resetProgress();
        ImportReview review(*chosen, std::move(plan), std::move(preferred), &doc_);
        if (!interaction_.reviewImport(review)) return;
        // Replaced in memory, as an import is, and undone as one step.
        const skin::CarryPlan applied = review.chosenCarry();
        replaceAsStep([&] { skin::ApplyCarry(doc_, applied, *observer_); });
        observer_->resetProgress();
        ListBox1Click(selected_);
    });
}

namespace {
// name, with ".gcfmod" added unless it ends so in any letter case.
std::string WithPackExtension(const std::string& name) {
    constexpr std::string_view kExtension = ".gcfmod";
    const bool ends =
        name.size() >= kExtension.size() &&
        std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return ends ? name : name + std::string(kExtension);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return SameNameIgnoringCase(a, b) ||
           std::filesystem::equivalent(skin::PathFromUtf8(a), skin::PathFromUtf8(b), error);
}
}  // namespace

void SkinManager::MakeModPack1Click() {
    Guarded(interaction_, [&] {
        const std::optional<std::string> base =
            interaction_.openFileName(str(text::kPackBaseTitle), str(text::kGcfFilter), {});
        if (!base) return;
        const std::unique_ptr<skin::SkinDocument> baseDoc = loadOtherSkin(*base);
        if (!baseDoc) return;
        progress_->resetProgress();
        const std::optional<std::string> chosen = interaction_.saveFileName(
            str(text::kSavePackTitle), str(text::kPackFilter), skin::SkinStem(doc_.path()) + ".gcfmod");
        if (!chosen) return;
        const std::string target = WithPackExtension(*chosen);
        // The pack replaces its file once complete: never a skin being read.
        if (SameFile(target, doc_.path()) || SameFile(target, *base)) {
            interaction_.message(str(text::kSameName) + target, str(text::kError));
            return;
        }
        // The open skin as it is now, its unsaved replacements included.
        const skin::pack::ModPack pack = skin::pack::MakePack(*baseDoc, doc_, {});
        if (pack.packedCount() == 0) {
            interaction_.message(skin::pack::NothingToPackText(*base, doc_.path()), str(text::kError));
            return;
        }
        skin::pack::WritePack(pack, target);
        const size_t packed = pack.packedCount();
        interaction_.message(
            (packed == 1 ? str(text::kPackedOne) : std::to_string(packed) + str(text::kPackedTail)) + target,
            str(text::kInfo));
    });
}

#endif  // ZORM_MOD_PACKS

}  // namespace window
