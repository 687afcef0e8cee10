#pragma once
// The About window (Form2): the tool's name, a description, an author and a
// contact line beside the logo. Created hidden; while it is shown the main
// window is disabled. Ok, Esc and the window manager's close all act as Ok:
// the window logic enables the main window and hides this one.

#include <QDialog>
#include <memory>

namespace Ui {
class TForm2;
}
namespace window {
class SkinManager;
}

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Not a child of the main window, so that disabling that window leaves
    // this one usable.
    explicit TForm2(window::SkinManager& manager);
    ~TForm2() override;

public slots:
    void FormCreate();
    void Button1Click();
    void reject() override;  // Esc and the window manager's close

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TForm2> ui_;
    window::SkinManager& manager_;
};
