// Every label and button of the main window and of About shows its whole text
// in its place with the font the window uses on this machine (run at scale
// factor 1 and 2): a label's text ends before the next control on its row
// and inside its frame, a button's text inside the button's frame, and the
// description's lines fit About's text box, across and down. The value labels are checked
// with the longest texts the window can give them, written in the widest
// digit (or hexadecimal digit) of the font.
#include <QFontInfo>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "about_window.h"
#include "window/main_form.h"
#include "window_fixture.h"

namespace form = window::form;

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// count copies of the widest of chars in the label's font.
QString widest(const QLabel& label, const QString& chars, int count) {
    const QFontMetrics metrics = label.fontMetrics();
    QChar wide = chars.front();
    for (const QChar c : chars)
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(wide)) wide = c;
    return QString(count, wide);
}

// The longest text the window puts in a value label (empty for captions).
QString longestValue(const QLabel& label, std::string_view name) {
    const QString digits = QStringLiteral("0123456789");
    if (name == "Label4") return widest(label, digits + "ABCDEF", 32);  // the 16-byte identifier
    // A record's length less 4, with the word after a replacement, which is the wider.
    if (name == "Label5") {
        const QString bytes = QString::fromUtf8(" bytes"), byteWord = QString::fromUtf8(" байт");
        const QString number = widest(label, digits, 10);
        return label.fontMetrics().horizontalAdvance(number + bytes) >
                       label.fontMetrics().horizontalAdvance(number + byteWord)
                   ? number + bytes
                   : number + byteWord;
    }
    if (name == "Label6") return widest(label, digits, 5) + " x " + widest(label, digits, 5);
    if (name == "Label14") return widest(label, digits, 10);                      // the skin's size in bytes
    if (name == "Label11" || name == "Label12") return widest(label, digits, 5);  // 16-bit counts
    return {};
}

// Where a label's text may run: from its left edge to the nearest control to
// its right on its row, or to the inside of its frame.
int roomOf(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    int right = parent->contentsRect().right() + 1;
    for (const QObject* object : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (!sibling || sibling == &widget || !sibling->isVisibleTo(parent)) continue;
        const QRect other = sibling->geometry();
        const bool sameRow = other.top() < widget.geometry().bottom() && other.bottom() > widget.geometry().top();
        if (sameRow && other.left() > widget.x()) right = std::min(right, other.left());
    }
    return std::min(right, widget.geometry().right() + 1) - widget.x();
}

QString describe(const QWidget& widget, const QString& text, int needed, int room) {
    return QStringLiteral("%1 \"%2\" needs %3 px in %4 %5 pt: has %6 px")
        .arg(widget.objectName(), text)
        .arg(needed)
        .arg(QFontInfo(widget.font()).family())
        .arg(widget.font().pointSizeF())
        .arg(room);
}

void checkLabel(const QLabel& label, const QString& text) {
    const QFontMetrics metrics = label.fontMetrics();
    const int room = std::min(roomOf(label), label.contentsRect().width());
    for (const QString& line : text.split('\n')) {
        const int needed = metrics.horizontalAdvance(line);
        QVERIFY2(needed <= room, qPrintable(describe(label, line, needed, room)));
    }
    // Lines below one another (About's description) must all be in the box.
    const int lines = int(text.count('\n')) + 1;
    if (lines == 1) return;
    QVERIFY2(lines * metrics.lineSpacing() <= label.contentsRect().height(),
             qPrintable(QStringLiteral("%1: %2 lines of %3 px in %4 px")
                            .arg(label.objectName())
                            .arg(lines)
                            .arg(metrics.lineSpacing())
                            .arg(label.contentsRect().height())));
}

void checkButton(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect inside = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int needed = button.fontMetrics().horizontalAdvance(button.text());
    QVERIFY2(needed <= inside.width(), qPrintable(describe(button, button.text(), needed, inside.width())));
}

template <size_t N>
void checkControls(const QWidget& window, const std::array<form::Control, N>& controls) {
    int checked = 0;
    for (const form::Control& control : controls) {
        const QString name = qs(control.name);
        if (control.kind == form::Kind::Label) {
            const auto* label = window.findChild<QLabel*>(name);
            QVERIFY2(label, qPrintable(name));
            // A label without a caption shows what the window writes in it.
            const QString value = control.caption.empty() ? longestValue(*label, control.name) : QString();
            checkLabel(*label, !value.isEmpty()          ? value
                               : control.caption.empty() ? label->text()
                                                         : qs(control.caption));
            ++checked;
        } else if (control.kind == form::Kind::Button) {
            const auto* button = window.findChild<QPushButton*>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->text(), qs(control.caption));
            checkButton(*button);
            ++checked;
        }
        if (QTest::currentTestFailed()) return;
    }
    QVERIFY(checked > 0);
}

}  // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowTextsFitTheirPlaces();
    void aboutTextsFitTheirPlaces();
    void shownValuesFitTheirPlaces();
};

void CaptionFitTest::mainWindowTextsFitTheirPlaces() {
    WindowFixture w;
    checkControls(w.form, form::kControls);
}

void CaptionFitTest::aboutTextsFitTheirPlaces() {
    WindowFixture w;
    TForm2 about(w.form.manager());
    QVERIFY(!about.findChild<QLabel*>("Label2")->text().isEmpty());
    checkControls(about, form::kAboutControls);
}

void CaptionFitTest::shownValuesFitTheirPlaces() {
    // What the window writes itself, after a selection and after a replacement.
    WindowFixture w;
    w.open(SkinOfPictures(3));
    w.select(2);
    for (const char* name : {"Label4", "Label5", "Label6", "Label11", "Label12", "Label14"}) {
        checkLabel(*w.label(name), w.text(name));
        QVERIFY(!w.text(name).isEmpty());
    }
    w.ui.fileAnswers.push_back(zorm::PathOf(w.writeFile("new.bmp", Bmp24(640, 480))));
    w.form.Button2Click();
    QVERIFY(FailuresOf(w.ui).empty());
    checkLabel(*w.label("Label5"), w.text("Label5"));
}

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
