#pragma once
// Everything the commands ask of the user or tell the user goes through this
// interface: the file dialogs, the message boxes and the failure display. The
// window uses the Qt dialogs; the tests answer with a script.

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class ImportDialog;

// A name chosen in a save dialog that offers several file types, with the
// type left selected (one of the filters offered).
struct SaveChoice {
    QString name;
    QString type;
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    // A file name chosen in the open dialog, or nothing when cancelled.
    virtual std::optional<QString> openFileName(const QString& filter, const QString& initialName) = 0;
    // A file name chosen in the save dialog, or nothing when cancelled.
    virtual std::optional<QString> saveFileName(const QString& filter, const QString& initialName) = 0;
    // The save dialog offering filter first (selected at first) and then
    // otherTypes; nothing when cancelled.
    virtual std::optional<SaveChoice> saveFileNameOfType(const QString& filter, const QStringList& otherTypes,
                                                         const QString& initialName) = 0;
    // A folder chosen in a folder dialog that starts at initialFolder (or the
    // nearest folder above it that exists), or nothing when cancelled.
    virtual std::optional<QString> folderName(const QString& initialFolder) = 0;
    // Shows the import plan; true when the user applies it.
    virtual bool reviewImport(ImportDialog& dialog) = 0;
    // An OK-only box without icon.
    virtual void message(const QString& text, const QString& caption) = 0;
    // A Yes/No box without icon; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    // The application's failure box: stop icon, OK, the application title.
    virtual void showFailure(const QString& text) = 0;
};

inline const QString kApplicationTitle = QStringLiteral("ZORM Skin Manager v1.1");

// For runs without a user (the screenshot program, benchmarks): every dialog
// is cancelled, every question answered No, every message dismissed. What to
// do with a failure is left to the run.
class DecliningInteraction : public UserInteraction {
public:
    std::optional<QString> openFileName(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString&, const QString&) override { return std::nullopt; }
    std::optional<SaveChoice> saveFileNameOfType(const QString&, const QStringList&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> folderName(const QString&) override { return std::nullopt; }
    bool reviewImport(ImportDialog&) override { return false; }
    void message(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
};

// The Qt dialogs, owned by the main window. Like the window's two dialog
// components, each dialog keeps its folder between commands.
class QtUserInteraction final : public UserInteraction {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

    std::optional<QString> openFileName(const QString& filter, const QString& initialName) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& initialName) override;
    std::optional<SaveChoice> saveFileNameOfType(const QString& filter, const QStringList& otherTypes,
                                                 const QString& initialName) override;
    std::optional<QString> folderName(const QString& initialFolder) override;
    bool reviewImport(ImportDialog& dialog) override;
    void message(const QString& text, const QString& caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    void showFailure(const QString& text) override;

private:
    QFileDialog& dialog(QPointer<QFileDialog>& slot, QFileDialog::AcceptMode mode);
    std::optional<QString> run(QFileDialog& dialog, const QString& filter, const QString& initialName);

    QPointer<QWidget> owner_;
    QPointer<QFileDialog> openDialog_;
    QPointer<QFileDialog> saveDialog_;
    QPointer<QFileDialog> folderDialog_;
};
