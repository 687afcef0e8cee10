// The real file dialogs (Qt's own, as the window shows them) in each command:
// the title, the name box and the file types each command gives, whatever an
// earlier command left.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "main_window.h"
#include "user_interaction.h"
#include "window_fixture.h"

namespace {

struct SeenDialog {
    QString title;
    QString name;  // the name box
    QStringList types;
    QString type;  // the type selected
};

// Once a file dialog is up, notes what it shows, lets act play the user's
// part, and accepts it with the name box as act left it, or cancels it when
// act returns false.
void answerNextDialog(SeenDialog& seen, std::function<bool(QFileDialog&, QLineEdit&)> act) {
    QTimer::singleShot(0, [&seen, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameBox);
        seen = {dialog->windowTitle(), nameBox->text(), dialog->nameFilters(), dialog->selectedNameFilter()};
        if (act(*dialog, *nameBox)) static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button
        else dialog->reject();
    });
}

bool cancel(QFileDialog&, QLineEdit&) { return false; }

std::function<bool(QFileDialog&, QLineEdit&)> typeName(const QString& name) {
    return [name](QFileDialog&, QLineEdit& nameBox) {
        nameBox.setText(name);
        return true;
    };
}

// The main window with its real dialogs; every message box is dismissed.
struct RealWindow {
    RealWindow() : form(ui) {
        ui.setOwner(&form);
        form.show();
    }
    QtUserInteraction ui;
    TForm1 form;
};

// Dismisses every message box that comes while a command runs.
void dismissBoxes(QObject* context) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !qobject_cast<QFileDialog*>(modal))
            QTest::keyClick(modal, Qt::Key_Return);
    });
    timer->start(10);
}

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void eachCommandSetsTitleNameAndType();
    void downloadsNameFollowsTheChosenType();
};

void FileDialogsTest::eachCommandSetsTitleNameAndType() {
    testsupport::TempDir dir;
    const QString skin = QString::fromStdString(dir.file("sample.gcf"));
    testsupport::writeFile(skin.toStdString(), SkinOfPictures(1).bytes);
    RealWindow w;
    dismissBoxes(&w.form);
    SeenDialog seen;

    answerNextDialog(seen, typeName(skin));
    w.form.Open1Click();
    QCOMPARE(seen.title, QString("Open"));
    QCOMPARE(seen.name, QString());
    QCOMPARE(seen.types, QStringList({"*.gcf"}));
    QCOMPARE(w.form.manager().document().path(), skin.toStdString());

    // Upload after Open: the skin's name is not offered as a picture.
    answerNextDialog(seen, cancel);
    w.form.Button2Click();
    QCOMPARE(seen.title, QString("Open"));
    QCOMPARE(seen.name, QString());
    QCOMPARE(seen.types, QStringList({"*.bmp"}));

    // Compare with, after an Upload that typed a name.
    answerNextDialog(seen, typeName("typed.bmp"));
    w.form.Button2Click();
    answerNextDialog(seen, cancel);
    w.form.CompareWith1Click();
    QCOMPARE(seen.title, QString("Compare with"));
    QCOMPARE(seen.name, QString());
    QCOMPARE(seen.types, QStringList({"*.gcf"}));

    answerNextDialog(seen, cancel);
    w.form.SaveGCFasClick();
    QCOMPARE(seen.title, QString("Save As"));
    QCOMPARE(seen.name, QString("sample_new.gcf"));
    QCOMPARE(seen.types, QStringList({"*.gcf"}));

    answerNextDialog(seen, cancel);
    w.form.Button1Click();
    QCOMPARE(seen.title, QString("Save As"));
    QCOMPARE(seen.name, QString("Img-1.bmp"));
    QCOMPARE(seen.types, QStringList({"*.bmp", "*.png"}));
    QCOMPARE(seen.type, QString("*.bmp"));

    // A plain save after Download offers its one type again.
    answerNextDialog(seen, cancel);
    w.form.SaveGCFasClick();
    QCOMPARE(seen.types, QStringList({"*.gcf"}));
}

void FileDialogsTest::downloadsNameFollowsTheChosenType() {
    testsupport::TempDir dir;
    const QString skin = QString::fromStdString(dir.file("sample.gcf"));
    testsupport::writeFile(skin.toStdString(), SkinOfPictures(1).bytes);
    RealWindow w;
    dismissBoxes(&w.form);
    SeenDialog seen;
    answerNextDialog(seen, typeName(skin));
    w.form.Open1Click();

    QString nameAfterSwitch;
    answerNextDialog(seen, [&](QFileDialog& dialog, QLineEdit& nameBox) {
        dialog.setDirectory(QString::fromStdString(dir.path().string()));
        nameBox.setText("Img-1.bmp");
        // The user picks PNG in the type list.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types->setCurrentIndex(1);
        emit types->activated(1);
        nameAfterSwitch = nameBox.text();
        return true;
    });
    w.form.Button1Click();
    QCOMPARE(nameAfterSwitch, QString("Img-1.png"));
    QVERIFY(QFileInfo::exists(QString::fromStdString(dir.file("Img-1.png"))));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(dir.file("Img-1.bmp.png"))));
}

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
