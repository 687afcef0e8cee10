#pragma once
// The About window (Form2): the tool's name, a description, an author and a
// contact line beside the logo. Created hidden; while it is shown the main
// window is disabled. Ok, Esc and the window manager's close all hide it and
// enable the main window again.

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // mainWindow is enabled again when this window closes; it is not the
    // parent, so that disabling it leaves this window usable.
    explicit TForm2(QWidget* mainWindow);
    ~TForm2() override;

public slots:
    void FormCreate();
    void Button1Click();
    void reject() override;  // Esc and the window manager's close

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> ui_;
    QPointer<QWidget> mainWindow_;
};
