#pragma once
// The main window (Form1): skin information, picture list, picture panel,
// progress bar and the File and Help menus. It owns the one open skin of the
// run. Every handler runs through the window's exception boundary.

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <set>
#include <vector>

#include "skin/picture_table.h"
#include "user_interaction.h"
#include "window_observer.h"

namespace Ui {
class TForm1;
}
class QAction;
class OverviewWindow;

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

    // Pictures replaced (by Upload, a drop or any later import) since the skin
    // was opened or last saved; Exit asks before such replacements are lost.
    int unsavedReplacements() const;
    // Replaces picture index by a BMP file, or by BMP bytes already in memory,
    // through the core's ReplacePicture, and records the change for the exit
    // question and the overview. A failure leaves the entry as it was.
    void replacePicture(int index, const QString& bmpPath);
    void replacePicture(int index, std::vector<unsigned char> bmp);
    // Everything Upload does once a file is chosen: replace the selected
    // picture and show it with its new length (" байт") and dimensions.
    void uploadOverSelected(const QString& bmpPath);
    void uploadOverSelected(std::vector<unsigned char> bmp);
    // Selects a picture in the list as a click on its row would, or -1.
    void selectPicture(int index);
    int selectedPicture() const { return selectedIndex(); }

signals:
    // The skin was opened (whatever the outcome): its entries may have changed.
    void skinOpened();
    void pictureReplaced(int index);
    // The panel shows picture index.
    void pictureShown(int index);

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
    void Overview1Click();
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
    void showReplaced(int index);
    void noteReplaced(int index);
    // True when nothing unsaved would be lost, or the user agreed to lose it.
    bool mayEndRun();

    std::unique_ptr<Ui::TForm1> ui_;
    UserInteraction& interaction_;
    skin::SkinDocument doc_;
    std::unique_ptr<WindowObserver> observer_;
    QPointer<QWidget> about_;
    QPointer<OverviewWindow> overview_;
    // The exit question's bookkeeping: which entries were replaced when the
    // skin was last saved, and which were replaced again since.
    std::vector<bool> replacedAtSave_;
    std::set<int> replacedSinceSave_;
    bool endConfirmed_ = false;
};
