// The form files against the form's table (window/main_form.h), the one home
// of the layout: every control of the main window and of About sits in its
// form file where the table puts it, with the table's caption, and the main
// menu holds the table's entries in its order, with their captions, shortcuts
// and icons.
#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QTest>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <vector>

#include "window/main_form.h"

namespace form = window::form;

namespace {

// Just enough of a form file's XML to look things up in it.
struct Node {
    QString tag;
    QHash<QString, QString> attributes;
    QString text;
    std::vector<std::unique_ptr<Node>> children;

    const Node* child(const QString& childTag) const {
        for (const auto& c : children)
            if (c->tag == childTag) return c.get();
        return nullptr;
    }
    // <property name="NAME">, or nullptr.
    const Node* property(const QString& name) const {
        for (const auto& c : children)
            if (c->tag == "property" && c->attributes.value("name") == name) return c.get();
        return nullptr;
    }
    QString path(const QStringList& tags) const {
        const Node* at = this;
        for (const QString& t : tags) {
            at = at->child(t);
            if (!at) return {};
        }
        return at->text;
    }
};

std::unique_ptr<Node> readForm(const QString& name, QString& error) {
    QFile file(QStringLiteral(ZORM_FORMS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + file.fileName();
        return nullptr;
    }
    QXmlStreamReader xml(&file);
    auto root = std::make_unique<Node>();
    std::vector<Node*> open{root.get()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            auto node = std::make_unique<Node>();
            node->tag = xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                node->attributes.insert(a.name().toString(), a.value().toString());
            Node* raw = node.get();
            open.back()->children.push_back(std::move(node));
            open.push_back(raw);
        } else if (xml.isEndElement()) {
            open.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            open.back()->text += xml.text();
        }
    }
    if (xml.hasError()) error = name + ": " + xml.errorString();
    return root;
}

// The form's own window: <ui><widget>.
const Node* topWidget(const Node& root) {
    const Node* ui = root.child("ui");
    return ui ? ui->child("widget") : nullptr;
}

// A widget of the form with the name of the widget it sits in.
struct PlacedWidget {
    const Node* node;
    QString parent;
};

// Every widget below node, by name; the form's own window and its client
// area count as the client area (an empty parent, as in the table).
void collectWidgets(const Node& node, const QString& parent, const QStringList& clientNames,
                    std::map<QString, PlacedWidget>& found) {
    for (const auto& c : node.children) {
        if (c->tag != "widget") {
            collectWidgets(*c, parent, clientNames, found);
            continue;
        }
        const QString name = c->attributes.value("name");
        found[name] = {c.get(), parent};
        collectWidgets(*c, clientNames.contains(name) ? QString() : name, clientNames, found);
    }
}

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QStringList classesOf(form::Kind kind) {
    switch (kind) {
    case form::Kind::Frame: return {"QGroupBox"};
    case form::Kind::Label: return {"QLabel"};
    case form::Kind::List: return {"QListWidget"};
    case form::Kind::Picture: return {"PictureView", "QLabel"};  // the main window's view; About's logo
    case form::Kind::Button: return {"QPushButton"};
    case form::Kind::Progress: return {"QProgressBar"};
    }
    return {};
}

// What a control's caption is in a form file: a frame's title, a label's or a
// button's text; nothing for the others.
QString captionOf(const Node& widget) {
    for (const char* name : {"title", "text"})
        if (const Node* p = widget.property(name)) return p->path({"string"});
    return {};
}

template <size_t N>
void checkControls(const QString& formFile, const QStringList& clientNames,
                   const std::array<form::Control, N>& controls) {
    QString error;
    const std::unique_ptr<Node> root = readForm(formFile, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    std::map<QString, PlacedWidget> widgets;
    collectWidgets(*root, {}, clientNames, widgets);
    for (const form::Control& control : controls) {
        const QString name = qs(control.name);
        const auto found = widgets.find(name);
        QVERIFY2(found != widgets.end(), qPrintable(formFile + ": no widget " + name));
        const Node& widget = *found->second.node;
        QVERIFY2(classesOf(control.kind).contains(widget.attributes.value("class")),
                 qPrintable(name + " is a " + widget.attributes.value("class")));
        QCOMPARE(found->second.parent, qs(control.parent));
        const Node* geometry = widget.property("geometry");
        QVERIFY2(geometry, qPrintable(name + " has no place"));
        const QRect place(geometry->path({"rect", "x"}).toInt(), geometry->path({"rect", "y"}).toInt(),
                          geometry->path({"rect", "width"}).toInt(), geometry->path({"rect", "height"}).toInt());
        QCOMPARE(place.topLeft(), QPoint(control.left, control.top));
        // A label sizes itself to its text: the table gives it no width.
        if (control.width > 0) QCOMPARE(place.width(), control.width);
        if (control.height > 0) QCOMPARE(place.height(), control.height);
        QCOMPARE(captionOf(widget), qs(control.caption));
    }
}

struct MenuEntryFound {
    QString name, parent, caption, shortcut, icon;  // icon: the picture's resource, empty for none
};

// The menu bar's menus in order, each followed by its items in order.
std::vector<MenuEntryFound> menuOf(const Node& root, QString& error) {
    std::map<QString, PlacedWidget> widgets;
    collectWidgets(root, {}, {}, widgets);
    QHash<QString, const Node*> actions;
    const Node* top = topWidget(root);
    if (!top) {
        error = "no window";
        return {};
    }
    for (const auto& c : top->children)
        if (c->tag == "action") actions.insert(c->attributes.value("name"), c.get());
    const Node* bar = nullptr;
    for (const auto& [name, placed] : widgets)
        if (placed.node->attributes.value("class") == "QMenuBar") bar = placed.node;
    if (!bar) {
        error = "no menu bar";
        return {};
    }
    std::vector<MenuEntryFound> entries;
    for (const auto& added : bar->children) {
        if (added->tag != "addaction") continue;
        const QString menuName = added->attributes.value("name");
        const auto menu = widgets.find(menuName);
        if (menu == widgets.end()) {
            error = "no menu " + menuName;
            return {};
        }
        entries.push_back({menuName, {}, menu->second.node->property("title")->path({"string"}), {}, {}});
        for (const auto& item : menu->second.node->children) {
            if (item->tag != "addaction") continue;
            const QString name = item->attributes.value("name");
            const Node* action = actions.value(name);
            if (!action) {
                error = "no action " + name;
                return {};
            }
            const Node* separator = action->property("separator");
            const bool isSeparator = separator && separator->path({"bool"}) == "true";
            const Node* shortcut = action->property("shortcut");
            const Node* icon = action->property("icon");
            entries.push_back({name, menuName, isSeparator ? QString("-") : action->property("text")->path({"string"}),
                               shortcut ? shortcut->path({"string"}) : QString(),
                               icon ? icon->path({"iconset", "normaloff"}) : QString()});
        }
    }
    return entries;
}

}  // namespace

class FormLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowControls();
    void aboutControls();
    void windowsSizeAndFont();
    void mainMenu();
};

void FormLayoutTest::mainWindowControls() { checkControls("main.ui", {"TForm1", "centralwidget"}, form::kControls); }

void FormLayoutTest::aboutControls() { checkControls("about.ui", {"TForm2"}, form::kAboutControls); }

void FormLayoutTest::windowsSizeAndFont() {
    QString error;
    const std::unique_ptr<Node> main = readForm("main.ui", error);
    const std::unique_ptr<Node> about = readForm("about.ui", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const Node* mainWindow = topWidget(*main);
    const Node* aboutWindow = topWidget(*about);
    QVERIFY(mainWindow && aboutWindow);
    for (const Node* window : {mainWindow, aboutWindow}) {
        QCOMPARE(window->property("font")->path({"font", "family"}), qs(form::kFontFamily));
        QCOMPARE(window->property("font")->path({"font", "pointsize"}).toInt(), form::kFontPointSize);
    }
    // The main window's height holds the menu bar above the client area.
    std::map<QString, PlacedWidget> widgets;
    collectWidgets(*main, {}, {}, widgets);
    const int menuHeight = widgets.at("MainMenu1").node->property("geometry")->path({"rect", "height"}).toInt();
    QCOMPARE(mainWindow->property("geometry")->path({"rect", "width"}).toInt(), form::kClientWidth);
    QCOMPARE(mainWindow->property("geometry")->path({"rect", "height"}).toInt(), form::kClientHeight + menuHeight);
    QCOMPARE(aboutWindow->property("geometry")->path({"rect", "width"}).toInt(), form::kAboutClientWidth);
    QCOMPARE(aboutWindow->property("geometry")->path({"rect", "height"}).toInt(), form::kAboutClientHeight);
    // About's title face; its pixel height is set in code from the table.
    std::map<QString, PlacedWidget> aboutWidgets;
    collectWidgets(*about, {}, {}, aboutWidgets);
    const Node* titleFont = aboutWidgets.at("Label1").node->property("font");
    QCOMPARE(titleFont->path({"font", "family"}), qs(form::kAboutTitleFamily));
    QCOMPARE(titleFont->path({"font", "bold"}), QString("true"));
}

void FormLayoutTest::mainMenu() {
    QString error;
    const std::unique_ptr<Node> root = readForm("main.ui", error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const std::vector<MenuEntryFound> found = menuOf(*root, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(found.size(), form::kMenu.size());
    // One picture per place in the image list, and no picture for two places.
    std::map<int, QString> pictures;
    for (size_t i = 0; i < found.size(); ++i) {
        const form::MenuEntry& want = form::kMenu[i];
        const MenuEntryFound& got = found[i];
        QCOMPARE(got.name, qs(want.name));
        QCOMPARE(got.parent, qs(want.parent));
        QCOMPARE(got.caption, qs(want.caption));
        QCOMPARE(QKeySequence(got.shortcut), QKeySequence(qs(want.shortcut)));
        QCOMPARE(!got.icon.isEmpty(), want.icon >= 0);
        if (want.icon < 0) continue;
        const auto [place, added] = pictures.emplace(want.icon, got.icon);
        QCOMPARE(place->second, got.icon);
    }
    QStringList distinct;
    for (const auto& [index, picture] : pictures) {
        QVERIFY2(!distinct.contains(picture), qPrintable(picture));
        distinct << picture;
    }
}

QTEST_APPLESS_MAIN(FormLayoutTest)
#include "form_layout_test.moc"
