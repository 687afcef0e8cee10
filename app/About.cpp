#include "About.h"

#include <QPixmap>

#include "ui_about.h"
#include "window_style.h"

namespace {
const char* const kDescription =
    "Special English Version 1.1 at 13.10.2012\n"
    "\n"
    "Skins of the ZORM in-car head units:\n"
    "models Z-700, Z-800 and Z-900 with 800 x 480 screens.\n"
    "\n"
    "Keep a copy of the original skin before you install\n"
    "an edited one on the head unit. Replacement pictures\n"
    "should keep the size and colour depth of the pictures\n"
    "they replace, or the unit may not show them.";
}  // namespace

TForm2::TForm2(QWidget* mainWindow) : ui_(std::make_unique<Ui::TForm2>()), mainWindow_(mainWindow) {
    zorm::InitResources();
    ui_->setupUi(this);
    // The title face is sized in pixels, which a form file cannot express.
    QFont titleFont = ui_->Label1->font();
    titleFont.setPixelSize(24);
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
    setFixedSize(515, 223);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() { ui_->Label2->setText(QString::fromUtf8(kDescription)); }

void TForm2::Button1Click() {
    if (mainWindow_) mainWindow_->setEnabled(true);
    hide();
}

void TForm2::reject() { Button1Click(); }

void TForm2::showEvent(QShowEvent* event) {
    zorm::CentreOnScreen(this);
    QDialog::showEvent(event);
}
