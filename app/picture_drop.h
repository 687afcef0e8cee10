#pragma once
// Files dropped on the main window. A BMP or PNG file dropped on the picture
// panel replaces the selected picture as Upload does, after a question; a skin
// (.gcf) dropped anywhere on the window while no skin is open is opened
// through the Open command's own path.

#include <QString>
#include <initializer_list>
#include <vector>

class QMimeData;
class QWidget;
class TForm1;

namespace zorm {

struct DroppedFile {
    enum Kind { None, Picture, Skin };
    Kind kind = None;
    QString path;
};

// The one local file a drop carries, by its extension (.bmp and .png are
// pictures, .gcf a skin, in any letter case); None for anything else, for
// several files and for remote addresses.
DroppedFile DroppedFileOf(const QMimeData* data);

// The question asked before a dropped picture replaces picture index.
QString ReplaceQuestion(int index, const QString& path);

// The BMP bytes that stand for a dropped picture file: a BMP file as it is, a
// PNG file converted to an uncompressed BMP (an 8-bit palette where the PNG
// has one, 24 bits otherwise; transparency is dropped). A file longer than a
// skin record is refused before it is read.
std::vector<unsigned char> DroppedPictureAsBmp(const QString& path);

// Makes form accept drops: pictures over the panel widgets, skins anywhere.
void AcceptPictureDrops(TForm1& form, std::initializer_list<QWidget*> panel);

}  // namespace zorm
