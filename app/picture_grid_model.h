#pragma once
// The overview's model: one item per picture that window::Overview keeps (its
// rows, in order), labelled with the overview's caption and tooltip, with a
// thumbnail made when a view first asks for it and kept in a bounded cache
// keyed by picture. A replaced picture's thumbnail is made again.

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>

#include "window/user_interaction.h"

namespace window {
class Overview;
}
namespace skin {
class SkinDocument;
}

namespace zorm {

class PictureGridModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IndexRole = Qt::UserRole + 1,  // the picture's index in the skin
        NameRole,                      // "Img-N"
        ReplacedRole,                  // replaced since the skin was opened
        DecodedRole,                   // the entry has a picture to show
        DiffersRole,                   // compare mode: its pictures differ
    };
    // A thumbnail that cannot be drawn (no memory for its picture) is shown
    // by interaction's failure display and stays an empty frame.
    PictureGridModel(const skin::SkinDocument& doc, window::Overview& overview, window::UserInteraction& interaction,
                     QObject* parent = nullptr);

    // The overview's rows changed, and its pictures with them (a skin was
    // opened, a replaced picture joined or left the kept ones).
    void reload();
    // The filter box's text: the overview keeps other rows; the thumbnails
    // already drawn stay valid.
    void setQuery(const QString& text);
    // Picture index changed: its label, mark and thumbnail are made again.
    void pictureChanged(int index);
    // Thumbnails are drawn for this many device pixels per pixel.
    void setDevicePixelRatio(qreal ratio);
    // How many thumbnails have been drawn so far (the cache at work).
    int thumbnailsMade() const { return made_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap thumbnail(int picture) const;

    const skin::SkinDocument& doc_;
    window::Overview& overview_;
    window::UserInteraction& interaction_;
    qreal ratio_ = 1.0;
    mutable QCache<int, QPixmap> cache_;
    mutable int made_ = 0;
};

}  // namespace zorm
