#pragma once
// The window's command line: `zorm-skin-manager [SKIN]`, `--version` and
// `--help`. A skin named here is opened through the Open command's own path
// once the window shows, as if it had been chosen in the Open dialog.

#include <QString>
#include <QStringList>
#include <optional>

class TForm1;

struct StartupArguments {
    bool version = false;
    bool help = false;
    std::optional<QString> skin;
    QString error;  // empty when the arguments are valid
};

inline constexpr const char* kStartupUsage =
    "usage: zorm-skin-manager [SKIN]\n"
    "       zorm-skin-manager --version\n";

// args as QCoreApplication::arguments() gives them: the program first, Qt's
// own options already taken out. "--" ends the options, so a skin whose name
// starts with '-' can be given after it.
StartupArguments ParseStartupArguments(const QStringList& args);

// Opens path (made absolute against the current folder, as the Open dialog
// answers) once the event loop runs.
void OpenAtStartup(TForm1& form, const QString& path);
