#pragma once
// The overview's model: one item per listed picture of the open skin, labelled
// with its display name and dimensions, with a thumbnail made when a view
// first asks for it and kept in a bounded cache. A replaced picture's
// thumbnail is made again. The filter keeps the pictures whose name or size
// matches a typed text.

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QSortFilterProxyModel>

#include "skin/picture_table.h"

namespace zorm {

class PictureGridModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // "Img-N"
        SizeRole,                     // "W x H"
        WidthRole,
        HeightRole,
        ReplacedRole,  // replaced since the skin was opened
        DecodedRole,   // the entry has a picture to show
    };
    // The thumbnail frame, in device-independent pixels.
    static constexpr QSize kThumbnailSize{96, 72};

    explicit PictureGridModel(const skin::SkinDocument& doc, QObject* parent = nullptr);

    // Takes the document's listed entries afresh (after a skin was opened).
    void reload();
    // Entry index changed: its label, mark and thumbnail are made again.
    void pictureChanged(int index);
    // Thumbnails are drawn for this many device pixels per pixel.
    void setDevicePixelRatio(qreal ratio);
    // How many thumbnails have been drawn so far (the cache at work).
    int thumbnailsMade() const { return made_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPixmap thumbnail(int row) const;

    const skin::SkinDocument& doc_;
    int rows_ = 0;
    qreal ratio_ = 1.0;
    mutable QCache<int, QPixmap> cache_;
    mutable int made_ = 0;
};

// Whether a picture named name ("Img-12") of the given size matches what was
// typed: nothing typed matches all; "W x H" (blanks optional, x in any case)
// matches that size exactly; "Img-N" matches that name exactly; any other text
// matches a name or a "W x H" text that contains it, ignoring letter case.
bool MatchesPictureQuery(const QString& query, const QString& name, int width, int height);

class PictureFilter final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setQuery(const QString& query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString query_;
};

}  // namespace zorm
