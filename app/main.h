#pragma once
// The main window (Form1): skin information, picture list, picture panel,
// progress bar and the File and Help menus. It owns the one open skin of the
// run. Every handler runs through the window's exception boundary.

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "skin/picture_table.h"
#include "user_interaction.h"
#include "window_observer.h"

namespace Ui {
class TForm1;
}
class QAction;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(UserInteraction& interaction, QWidget* parent = nullptr);
    ~TForm1() override;

    // The About window that Help > About shows (not a child: disabling this
    // window must leave it usable).
    void setAboutWindow(QWidget* about) { about_ = about; }
    const skin::SkinDocument& document() const { return doc_; }
    UserInteraction& interaction() { return interaction_; }
    // Everything File > Open does once a name is chosen: load the skin at path
    // and report the outcome. Also used for the skin named at start-up.
    void openSkin(const QString& path);

public slots:
    void FormCreate();
    void File1Click();
    void Open1Click();
    void SaveGCFasClick();
    void ExtractAllBMPClick();
    void ImportFolderClick();
    void ExportAllPNGClick();
    void N3Click();
    void N5Click();
    void ListBox1Click();
    void Button1Click();
    void Button2Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A File-menu shortcut first activates the File menu, then acts only if
    // its item is enabled afterwards.
    void runFileShortcut(QAction* item);
    void bindFileShortcut(QAction* item);
    // The selected list row, or -1 (a current row that is not selected counts
    // as no selection).
    int selectedIndex() const;
    const skin::PictureEntry& entryAt(int index) const;
    void clearSkinLabels();
    void showDimensions(const skin::PictureEntry& entry);

    std::unique_ptr<Ui::TForm1> ui_;
    UserInteraction& interaction_;
    skin::SkinDocument doc_;
    std::unique_ptr<WindowObserver> observer_;
    QPointer<QWidget> about_;
};
