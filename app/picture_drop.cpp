#include "picture_drop.h"

#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "failure_display.h"
#include "main.h"
#include "skin/bitmap.h"
#include "skin/failure.h"
#include "skin/picture_table.h"

namespace zorm {

DroppedFile DroppedFileOf(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = urls.front().toLocalFile();
    const QString extension = path.right(4).toLower();
    if (extension == QLatin1String(".bmp") || extension == QLatin1String(".png")) return {DroppedFile::Picture, path};
    if (extension == QLatin1String(".gcf")) return {DroppedFile::Skin, path};
    return {};
}

QString ReplaceQuestion(int index, const QString& path) {
    return QStringLiteral("Replace %1 with %2?")
        .arg(QString::fromStdString(skin::DisplayName(static_cast<size_t>(index))), QDir::toNativeSeparators(path));
}

std::vector<unsigned char> DroppedPictureAsBmp(const QString& path) {
    std::vector<unsigned char> bytes = skin::ReadPictureFile(QFile::encodeName(path).toStdString());
    if (path.right(4).toLower() != QLatin1String(".png")) return bytes;
    QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
    if (image.isNull()) throw skin::invalidImage();
    if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono)
        image = image.convertToFormat(QImage::Format_RGB32);  // the BMP writer then stores 24 bits
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP")) throw skin::writeError();
    return {bmp.begin(), bmp.end()};
}

namespace {

class DropTarget final : public QObject {
public:
    DropTarget(TForm1& form, std::initializer_list<QWidget*> panel) : QObject(&form), form_(form) {
        for (QWidget* widget : panel) panel_.append(widget);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &form_) return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (wanted(*drag)) drag->acceptProposedAction();
            else drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!wanted(*drop)) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // Acted on once the drop is over, so that the program the file
            // came from is not kept waiting by the boxes that follow.
            const DroppedFile file = DroppedFileOf(drop->mimeData());
            QTimer::singleShot(0, &form_, [form = &form_, file] { act(*form, file); });
            return true;
        }
        default: return false;
        }
    }

private:
    bool overPanel(QPoint position) const {
        for (const QPointer<QWidget>& widget : panel_)
            if (widget && widget->rect().contains(widget->mapFrom(&form_, position))) return true;
        return false;
    }

    bool wanted(const QDropEvent& drop) const {
        const DroppedFile file = DroppedFileOf(drop.mimeData());
        switch (file.kind) {
        case DroppedFile::Skin: return form_.document().empty();
        case DroppedFile::Picture: return form_.selectedPicture() >= 0 && overPanel(drop.position().toPoint());
        case DroppedFile::None: break;
        }
        return false;
    }

    static void act(TForm1& form, const DroppedFile& file) {
        if (file.kind == DroppedFile::Skin) {
            if (form.document().empty()) form.openSkin(file.path);
            return;
        }
        guarded(form.interaction(), [&] {
            const int index = form.selectedPicture();
            if (index < 0) return;
            if (!form.interaction().askYesNo(ReplaceQuestion(index, file.path), kApplicationTitle)) return;
            form.uploadOverSelected(DroppedPictureAsBmp(file.path));
        });
    }

    TForm1& form_;
    QList<QPointer<QWidget>> panel_;
};

}  // namespace

void AcceptPictureDrops(TForm1& form, std::initializer_list<QWidget*> panel) {
    form.setAcceptDrops(true);
    form.installEventFilter(new DropTarget(form, panel));
}

}  // namespace zorm
