/*
 * Writes skins into the fixture's temporary folder and drives the form with them. Opening goes
 * from writeFile to openPath, which queues the path as the dialog's answer and then clicks Open;
 * the answer must be queued first, because the dialog asks for it during the click.
 */
#include "window_fixture.h"

#include <QFile>

QString WindowFixture::path(const QString& name) const { return QString::fromStdString(dir.file(name.toStdString())); }

QString WindowFixture::writeFile(const QString& name, const std::vector<unsigned char>& bytes) const {
    const QString target = path(name);
    testsupport::writeFile(QFile::encodeName(target).toStdString(), bytes);
    return target;
}

QString WindowFixture::open(const testsupport::BuiltSkin& skin, const QString& name) {
    const QString skinPath = writeFile(name, skin.bytes);
    openPath(skinPath);
    return skinPath;
}

void WindowFixture::openPath(const QString& skinPath) {
    ui.fileAnswers.push_back(zorm::PathOf(skinPath));
    form.Open1Click();
}

// ClearAndSelect drops the former selection, so the current row and the selected row are the same.
void WindowFixture::select(int row) { list()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }

QStringList WindowFixture::names() const {
    QStringList found;
    for (int i = 0; i < list()->count(); ++i) found << list()->item(i)->text();
    return found;
}

std::vector<unsigned char> Bmp24(int width, int height, unsigned char seed) {
    testsupport::BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitsPerPixel = 24;
    spec.seed = seed;
    return testsupport::makeBmp(spec);
}

testsupport::BuiltSkin SkinOfPictures(int count, uint16_t objects) {
    testsupport::SkinBuilder builder;
    builder.objects(objects);
    for (int i = 0; i < count; ++i) {
        testsupport::BmpSpec spec;
        spec.width = i + 2;
        spec.height = i + 3;
        // Neighbouring pictures get different seeds: picture 0 has seed 1, picture 1 has seed 2.
        // The cast wraps, so picture 255 has seed 0.
        spec.seed = static_cast<unsigned char>(i + 1);
        builder.addPicture(spec);
    }
    return builder.build();
}

std::vector<unsigned char> ReadAll(const QString& path) {
    return testsupport::readFile(QFile::encodeName(path).toStdString());
}
