#include "save_name.h"

#include <QFileInfo>

namespace zorm {

QString SuggestedSaveName(const QString& skinPath) {
    const QString suffix = QStringLiteral("_new.gcf");
    // Counted in code points, so that a name in any script is cut where its
    // extension begins.
    const QList<uint> name = QFileInfo(skinPath).fileName().toUcs4();
    if (name.size() < 5 || name[name.size() - 4] != uint('.')) return skinPath + suffix;
    const QList<uint> whole = skinPath.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(whole.constData()), whole.size() - 4) + suffix;
}

}  // namespace zorm
