#include "about_window.h"

#include <QPixmap>

#include "ui_about.h"
#include "window/main_form.h"
#include "window/skin_manager.h"
#include "window/texts.h"
#include "window_style.h"

TForm2::TForm2(window::SkinManager& manager) : ui_(std::make_unique<Ui::TForm2>()), manager_(manager) {
    zorm::InitResources();
    ui_->setupUi(this);
    // The title face is sized in pixels, which a form file cannot express.
    QFont titleFont = ui_->Label1->font();
    titleFont.setPixelSize(window::form::kAboutTitlePixelHeight);
    ui_->Label1->setFont(titleFont);
    // On a screen of scale factor 2 or more the logo drawn at twice the size
    // stands in, so that it stays sharp in the same 200 x 206 place.
    if (devicePixelRatioF() > 1.0) {
        QPixmap sharp(QStringLiteral(":/zorm_logo@2x.jpg"));
        sharp.setDevicePixelRatio(2.0);
        if (!sharp.isNull()) ui_->Image1->setPixmap(sharp);
    }
    zorm::UseDesignFont(this);
    // Single fixed border, no border icons at all.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(window::form::kAboutClientWidth, window::form::kAboutClientHeight);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() {
    const std::string_view description = window::text::kAboutDescription;
    ui_->Label2->setText(QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size())));
}

void TForm2::Button1Click() { manager_.AboutOkClick(); }

void TForm2::reject() { Button1Click(); }

void TForm2::showEvent(QShowEvent* event) {
    zorm::CentreOnScreen(this);
    QDialog::showEvent(event);
}
