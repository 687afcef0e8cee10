#pragma once
// A main window driven by scripted answers, with skins written to a
// temporary folder, for the window tests.

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QString>
#include <string>

#include "main_window.h"
#include "picture_view.h"
#include "shown_records.h"
#include "support/skin_builder.h"
#include "support/test_support.h"
#include "user_interaction.h"

class WindowFixture {
public:
    WindowFixture() : form(ui) {}

    // Writes bytes as a file in the temporary folder; returns its path.
    QString writeFile(const QString& name, const std::vector<unsigned char>& bytes) const;
    QString path(const QString& name) const;
    // Writes the skin and opens it with File > Open.
    QString open(const testsupport::BuiltSkin& skin, const QString& name = QStringLiteral("night.gcf"));
    // Answers the open dialog with this path and runs File > Open.
    void openPath(const QString& path);
    // Selects a row of the picture list as the user would.
    void select(int row);

    QString text(const char* labelName) const { return label(labelName)->text(); }
    QLabel* label(const char* name) const { return form.findChild<QLabel*>(QString::fromLatin1(name)); }
    QListWidget* list() const { return form.findChild<QListWidget*>(QStringLiteral("ListBox1")); }
    QProgressBar* progress() const { return form.findChild<QProgressBar*>(QStringLiteral("ProgressBar")); }
    PictureView* view() const { return form.findChild<PictureView*>(QStringLiteral("Image1")); }
    QStringList names() const;

    testsupport::TempDir dir;
    ScriptedDialogs ui;
    TForm1 form;
};

// A skin of count 24-bit pictures, picture i being (i + 2) x (i + 3) pixels.
testsupport::BuiltSkin SkinOfPictures(int count, uint16_t objects = 2);
// The bytes of a 24-bit BMP of the given size.
std::vector<unsigned char> Bmp24(int width, int height, unsigned char seed = 1);
std::vector<unsigned char> ReadAll(const QString& path);
