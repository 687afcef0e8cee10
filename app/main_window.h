#pragma once
// The main window (Form1): skin information, picture list, picture panel,
// progress bar and the File, Edit, View and Help menus. It is a view over the
// toolkit-free window logic (window::SkinManager), which it owns: its handlers
// forward the user's actions there, and it shows what the logic tells it
// through window::WindowView.

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "window/skin_manager.h"
#include "window/window_view.h"

namespace Ui {
class TForm1;
}
class QAction;
class QLabel;
class OverviewWindow;

class TForm1 : public QMainWindow, public window::WindowView {
    Q_OBJECT
public:
    // clock paces the progress bar's painting (the tests give one that stands still).
    explicit TForm1(
        window::UserInteraction& interaction, QWidget* parent = nullptr,
        window::ProgressClock clock = [] { return std::chrono::steady_clock::now(); });
    ~TForm1() override;

    window::SkinManager& manager() { return manager_; }
    const window::SkinManager& manager() const { return manager_; }
    // The About window that Help > About shows (not a child: disabling this
    // window must leave it usable).
    void setAboutWindow(QWidget* about) { about_ = about; }

    // window::WindowView
    void setLabel(window::ValueLabel label, const std::string& text) override;
    void clearList() override;
    void appendListItems(const std::vector<std::string>& names) override;
    void selectListRow(int row) override;
    void showPicture(const skin::Bitmap& picture) override;
    void setProgressRange(int minimum, int maximum, int position) override;
    void setProgressPosition(int position, bool paintNow) override;
    void enableMenuItem(window::MenuCommand item, bool enabled) override;
    void setMainWindowEnabled(bool enabled) override;
    void showAbout() override;
    void hideAbout() override;
    void endRun() override;
    void showOverview() override;
    void overviewChanged() override;
    void overviewPictureChanged(int index) override;
    void overviewMarkChanged() override;
    void showSideBySide(const window::SideBySide& shown) override;

public slots:
    void File1Click();
    void Open1Click();
    void SaveGCFasClick();
    void ExtractAllBMPClick();
    void ImportFolderClick();
    void ExportAllPNGClick();
    void CompareWith1Click();
    void N3Click();  // File > Exit
    void N5Click();  // Help > About
    void Overview1Click();
    void Edit1Click();
    void Undo1Click();
    void Redo1Click();
    void RevertPicture1Click();
    void ListBox1Click();
    void Button1Click();  // "Download this Picture"
    void Button2Click();  // "Upload new Picture over this"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Builds the menus from window::form::kMenu (order, captions with their
    // access keys) and connects the File and Edit items and their keys to
    // SkinManager::runMenuItem.
    void arrangeMenus();
    // The selected list row, or -1 (a current row that is not selected counts
    // as no selection).
    int selectedRow() const;
    QLabel* labelOf(window::ValueLabel label) const;
    QAction* actionOf(window::MenuCommand item) const;

    std::unique_ptr<Ui::TForm1> ui_;
    QPointer<QWidget> about_;
    QPointer<OverviewWindow> overview_;
    // Last: it reports to the widgets above from its constructor on.
    window::SkinManager manager_;
};
