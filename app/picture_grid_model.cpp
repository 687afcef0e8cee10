#include "picture_grid_model.h"

#include <QPainter>
#include <QRegularExpression>

#include "picture_fit.h"

namespace zorm {

namespace {
// Thumbnails kept at most, in kilobytes of pixels (about 2,400 frames at one
// device pixel per pixel): a skin of 4096 pictures scrolls through the cache
// without holding every thumbnail.
constexpr int kCacheKilobytes = 64 * 1024;
const QColor kFrameColour(0x9a, 0xa3, 0xad);
const QColor kReplacedColour(0xe0, 0x6c, 0x00);

QImage pixelsOf(const skin::Bitmap& picture) {
    const std::vector<uint32_t> pixels = picture.toRgb32();
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(pixels.data() + qsizetype{y} * image.width(), image.width(),
                    reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image;
}
}  // namespace

PictureGridModel::PictureGridModel(const skin::SkinDocument& doc, QObject* parent)
    : QAbstractListModel(parent), doc_(doc), cache_(kCacheKilobytes) {
    reload();
}

void PictureGridModel::reload() {
    beginResetModel();
    // The count is taken here, not read live: the view must not see entries
    // appear while a load is still adding them.
    rows_ = static_cast<int>(doc_.entries().size());
    cache_.clear();
    endResetModel();
}

void PictureGridModel::pictureChanged(int index) {
    if (index < 0 || index >= rows_) return;
    cache_.remove(index);
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed);
}

void PictureGridModel::setDevicePixelRatio(qreal ratio) {
    if (qFuzzyCompare(ratio, ratio_)) return;
    ratio_ = ratio;
    cache_.clear();
    if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1), {Qt::DecorationRole});
}

int PictureGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant PictureGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const int row = index.row();
    const skin::PictureEntry& entry = doc_.entries()[static_cast<size_t>(row)];
    const QString name = QString::fromStdString(skin::DisplayName(static_cast<size_t>(row)));
    const QString size = QStringLiteral("%1 x %2").arg(entry.width).arg(entry.height);
    switch (role) {
    case Qt::DisplayRole:
        return entry.replaced ? QStringLiteral("%1 *\n%2").arg(name, size) : name + QLatin1Char('\n') + size;
    case Qt::ToolTipRole:
        return entry.replaced ? QStringLiteral("%1, %2, replaced").arg(name, size) : name + QStringLiteral(", ") + size;
    case Qt::DecorationRole: return thumbnail(row);
    case NameRole: return name;
    case SizeRole: return size;
    case WidthRole: return int(entry.width);
    case HeightRole: return int(entry.height);
    case ReplacedRole: return entry.replaced;
    case DecodedRole: return !entry.picture.empty();
    default: return {};
    }
}

QPixmap PictureGridModel::thumbnail(int row) const {
    if (const QPixmap* cached = cache_.object(row)) return *cached;
    const skin::PictureEntry& entry = doc_.entries()[static_cast<size_t>(row)];
    const QSize device = (QSizeF(kThumbnailSize) * ratio_).toSize();
    QImage canvas(device, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        // The frame and the mark are drawn in device pixels, so they stay one
        // (or three) device pixels wide and sharp at any scale.
        const int border = entry.replaced ? 3 : 1;
        painter.fillRect(QRect(QPoint(0, 0), device), entry.replaced ? kReplacedColour : kFrameColour);
        const QRect inner = QRect(QPoint(0, 0), device).adjusted(border, border, -border, -border);
        painter.fillRect(inner, Qt::white);
        if (!entry.picture.empty()) {
            const QImage picture = pixelsOf(entry.picture);
            // Fitted in the frame as the picture view fits it, then drawn in
            // device pixels: a picture shown at its own size is enlarged pixel
            // by pixel on a dense screen, never blurred.
            const QSize logical = kThumbnailSize - QSize(2 * border, 2 * border);
            const PictureRect r = FitPicture(picture.width(), picture.height(), logical.width(), logical.height());
            const QRect target = QRectF(inner.left() + r.left * ratio_, inner.top() + r.top * ratio_, r.width * ratio_,
                                        r.height * ratio_)
                                     .toRect();
            const bool ownSize = r.width == picture.width() && r.height == picture.height();
            painter.drawImage(target.topLeft(),
                              picture.scaled(target.size(), Qt::IgnoreAspectRatio,
                                             ownSize ? Qt::FastTransformation : Qt::SmoothTransformation));
        }
    }
    ++made_;
    auto* pixmap = new QPixmap(QPixmap::fromImage(std::move(canvas)));
    pixmap->setDevicePixelRatio(ratio_);
    const QPixmap result = *pixmap;
    cache_.insert(row, pixmap, qMax(1, int(qint64{device.width()} * device.height() * 4 / 1024)));
    return result;
}

bool MatchesPictureQuery(const QString& query, const QString& name, int width, int height) {
    const QString typed = query.trimmed();
    if (typed.isEmpty()) return true;
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)\\s*[xX\u00d7]\\s*(\\d+)$"));
    const QRegularExpressionMatch size = sizePattern.match(typed);
    if (size.hasMatch()) return size.captured(1).toLongLong() == width && size.captured(2).toLongLong() == height;
    static const QRegularExpression namePattern(QStringLiteral("^img-\\d+$"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (namePattern.match(typed).hasMatch()) return name.compare(typed, Qt::CaseInsensitive) == 0;
    return name.contains(typed, Qt::CaseInsensitive) ||
           QStringLiteral("%1 x %2").arg(width).arg(height).contains(typed, Qt::CaseInsensitive);
}

void PictureFilter::setQuery(const QString& query) {
    query_ = query;
    invalidateRowsFilter();
}

bool PictureFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QModelIndex item = sourceModel()->index(sourceRow, 0, sourceParent);
    return MatchesPictureQuery(query_, item.data(PictureGridModel::NameRole).toString(),
                               item.data(PictureGridModel::WidthRole).toInt(),
                               item.data(PictureGridModel::HeightRole).toInt());
}

}  // namespace zorm
