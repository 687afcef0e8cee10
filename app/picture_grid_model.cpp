/*
 * Serves the overview's rows to the grid and caches the thumbnails it draws. A row is a place in
 * overview_.rows(), while the cache is keyed by picture index, so a new filter moves rows without
 * making thumbnails stale. A change to a thumbnail's look must clear its cache entry before the
 * view is told, or the old one is painted again.
 */
#include "picture_grid_model.h"

#include "paint_failure.h"
#include "picture_image.h"
#include "skin/picture_table.h"
#include "thumbnail_image.h"
#include "user_interaction.h"
#include "window/overview.h"

namespace zorm {

namespace {
// Thumbnails kept at most, in kilobytes of pixels (about 2,400 frames at one
// device pixel per pixel): a skin of 4096 pictures scrolls through the cache
// without holding every thumbnail.
constexpr int kCacheKilobytes = 64 * 1024;

}  // namespace

PictureGridModel::PictureGridModel(const skin::SkinDocument& doc, window::Overview& overview,
                                   window::UserInteraction& interaction, QObject* parent)
    : QAbstractListModel(parent), doc_(doc), overview_(overview), interaction_(interaction), cache_(kCacheKilobytes) {}

void PictureGridModel::reload() {
    beginResetModel();
    cache_.clear();
    endResetModel();
}

void PictureGridModel::setQuery(const QString& text) {
    beginResetModel();
    // The rows change between the two reset calls, so the view does not apply its old indexes to
    // the new rows.
    overview_.setQuery(Utf8Of(text));
    endResetModel();
}

void PictureGridModel::pictureChanged(int index) {
    // Removed even if the filter hides the picture, so that it is drawn afresh when a later query
    // brings it back.
    cache_.remove(index);
    const int row = overview_.rowOf(index);
    if (row < 0) return;
    const QModelIndex changed = this->index(row);
    emit dataChanged(changed, changed);
}

void PictureGridModel::setDevicePixelRatio(qreal ratio) {
    if (qFuzzyCompare(ratio, ratio_)) return;
    ratio_ = ratio;
    cache_.clear();
    // Without rows there is no first or last index to name in the signal.
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

int PictureGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(overview_.rows().size());
}

QVariant PictureGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int picture = overview_.rows()[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return TextOf(overview_.caption(picture));
    case Qt::ToolTipRole: return TextOf(overview_.tooltip(picture));
    case Qt::DecorationRole: return thumbnail(picture);
    // The picture's index, not the row: with rows {4, 9}, row 1 gives 9.
    case IndexRole: return picture;
    case NameRole: return TextOf(overview_.name(picture));
    case ReplacedRole: return overview_.replaced(picture);
    case DecodedRole: return !overview_.picture(picture).empty();
    case DiffersRole: return overview_.differs(picture);
    default: return {};
    }
}

QPixmap PictureGridModel::thumbnail(int picture) const {
    if (const QPixmap* cached = cache_.object(picture)) return *cached;
    const skin::Bitmap& shown = overview_.picture(picture);
    QImage image;
    try {
        image = ImageOfPicture(shown);  // drawn while the grid paints
    } catch (...) {
        // The image stays null, and the canvas is still drawn and cached below. Later paints find
        // it there, so the failure is not reported again until the entry leaves the cache.
        ShowFailureAfterPaint(interaction_, const_cast<PictureGridModel*>(this));
    }
    QImage canvas =
        DrawThumbnail(image, window::thumbnail::MarkOf(overview_, picture), window::thumbnail::kOverview, ratio_);
    const QSize device = canvas.size();
    ++made_;
    auto* pixmap = new QPixmap(QPixmap::fromImage(std::move(canvas)));
    pixmap->setDevicePixelRatio(ratio_);
    // Copied before the insertion, because the cache takes ownership and may delete the pixmap at
    // once if it costs more than the whole limit.
    const QPixmap result = *pixmap;
    // The cost is in kilobytes at 4 bytes per pixel: a 96 x 72 canvas costs 27. The minimum of 1
    // keeps tiny canvases from counting as free.
    cache_.insert(picture, pixmap, qMax(1, int(qint64{device.width()} * device.height() * 4 / 1024)));
    return result;
}

}  // namespace zorm
