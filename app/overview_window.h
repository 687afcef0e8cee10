#pragma once
// View > Overview: every listed picture of the open skin at once, as a grid of
// thumbnails labelled Img-N and W x H, replaced pictures marked. Clicking a
// thumbnail selects that picture in the main window's list; the filter box
// keeps the pictures whose name or size matches what is typed.

#include <QWidget>
#include <memory>

namespace Ui {
class OverviewWindow;
}
class QModelIndex;
class QListView;
class QLineEdit;
class TForm1;

namespace zorm {
class PictureGridModel;
class PictureFilter;
}  // namespace zorm

class OverviewWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by the main window and closed with it.
    explicit OverviewWindow(TForm1& form);
    ~OverviewWindow() override;

    QListView* grid() const;
    QLineEdit* filterBox() const;
    zorm::PictureGridModel& model() const { return *model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void filterChanged(const QString& text);
    void thumbnailChosen(const QModelIndex& index);
    // Marks the picture the main window shows, if the filter keeps it.
    void follow(int picture);
    void showCount();

    std::unique_ptr<Ui::OverviewWindow> ui_;
    TForm1& form_;
    zorm::PictureGridModel* model_;
    zorm::PictureFilter* filter_;
    bool screenWatched_ = false;
};
