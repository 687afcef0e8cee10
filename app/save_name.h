#pragma once
// The names derived from the opened skin's path.

#include <QString>

namespace zorm {

// The name Save as suggests: the path without its last 4 characters followed
// by "_new.gcf" when the file name ends in a 4-character extension (at least
// 5 characters, the 4th from the end being "."), otherwise the whole path
// followed by "_new.gcf". night.gcf -> night_new.gcf, night.skin ->
// night.skin_new.gcf. Characters are counted, not bytes.
QString SuggestedSaveName(const QString& skinPath);

}  // namespace zorm
