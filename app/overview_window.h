#pragma once
// View > Overview: the pictures window::Overview keeps, as a grid of
// thumbnails labelled Img-N and W x H, replaced pictures marked. A click (or
// Enter) on a thumbnail chooses that picture, which the window logic selects
// in the main window; the filter box's text goes to the overview, which keeps
// the pictures whose name or size matches it. In compare mode (File >
// Compare with...) differing pictures are marked, a chosen one opens side by
// side with its counterpart, and End comparison (or closing) leaves the mode.

#include <QSize>
#include <QWidget>
#include <memory>

namespace Ui {
class OverviewWindow;
}
class QModelIndex;
class QListView;
class QLineEdit;
class QPushButton;
class TForm1;
namespace window {
class Overview;
class SkinManager;
}  // namespace window

namespace zorm {
class PictureGridModel;
}

class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by the main window and closed with it.
    explicit OverviewWindow(TForm1& form);
    ~OverviewWindow() override;

    QListView* grid() const;
    QLineEdit* filterBox() const;
    // Shown in compare mode only.
    QPushButton* endComparisonButton() const;
    zorm::PictureGridModel& model() const { return *model_; }

    // The overview's rows and pictures changed: the grid is filled afresh.
    void reload();
    // Picture index was replaced: its thumbnail and caption are made again.
    void pictureChanged(int index);
    // Marks the overview's marked row, if the filter keeps one.
    void followMark();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Title, filter hint, the End comparison button and the grid's cells for
    // the overview's mode.
    void showMode();
    void filterChanged(const QString& text);
    void thumbnailChosen(const QModelIndex& index);
    void showCount();

    std::unique_ptr<Ui::OverviewWindow> ui_;
    window::SkinManager& manager_;
    window::Overview& overview_;
    zorm::PictureGridModel* model_;
    bool screenWatched_ = false;
};
