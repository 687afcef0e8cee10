/*
 * Turns drags and drops on the main window into calls on its manager. An event filter on the form
 * asks acceptsDrop about the files and the position, both while the drag moves and at the drop
 * itself. An accepted drop is passed to dropFiles from a zero timer, after the event has been
 * answered.
 */
#include "picture_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "main_window.h"
#include "user_interaction.h"
#include "window/main_form.h"

namespace zorm {

std::vector<std::string> LocalFilesOf(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        // One foreign address also discards the paths gathered so far, so a mixed drag yields
        // nothing rather than a part of its files.
        if (!url.isLocalFile()) return {};
        paths.push_back(PathOf(url.toLocalFile()));
    }
    return paths;
}

namespace {

class DropTarget final : public QObject {
public:
    explicit DropTarget(TForm1& form) : QObject(&form), form_(form) {
        for (const std::string_view frame : window::form::kDropPanelFrames)
            panel_.append(form.findChild<QWidget*>(TextOf(frame)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &form_) return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The enter and move events both derive from QDropEvent, so one cast serves the two.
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
            QTimer::singleShot(0, &form_,
                               [form = &form_, paths = LocalFilesOf(drop->mimeData()),
                                overPanel = this->overPanel(drop->position().toPoint())] {
                                   // The event and its mime data may be gone by now, so the paths
                                   // and the panel test were captured as values during the drop.
                                   // With the form as context, the call is dropped if the form is
                                   // destroyed first.
                                   form->manager().dropFiles(paths, overPanel);
                               });
            return true;
        }
        default: return false;
        }
    }

private:
    // Takes a position in the form's coordinates and maps it into each frame's own. For a frame at
    // (200, 50), the point (210, 60) becomes (10, 10), which is tested against a rectangle
    // starting at (0, 0). Null frames are skipped.
    bool overPanel(QPoint position) const {
        for (const QPointer<QWidget>& widget : panel_)
            if (widget && widget->rect().contains(widget->mapFrom(&form_, position))) return true;
        return false;
    }

    bool wanted(const QDropEvent& drop) const {
        return form_.manager().acceptsDrop(LocalFilesOf(drop.mimeData()), overPanel(drop.position().toPoint()));
    }

    TForm1& form_;
    QList<QPointer<QWidget>> panel_;
};

}  // namespace

void AcceptDrops(TForm1& form) {
    form.setAcceptDrops(true);
    form.installEventFilter(new DropTarget(form));
}

}  // namespace zorm
