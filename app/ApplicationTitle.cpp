/*
 * Works on the path's text alone, with either slash as separator: C:\Tools\VYX.Main.exe gives Vyx.
 */
#include "ApplicationTitle.h"

namespace vyx {

QString ApplicationTitle(const QString& executablePath) {
  const qsizetype folderEnd =
      std::max(executablePath.lastIndexOf(u'/'), executablePath.lastIndexOf(u'\\'));
  // Without a separator folderEnd is -1, and the whole path is taken.
  QString name = executablePath.mid(folderEnd + 1);
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) {
    name.truncate(dot);
  }
  return name.left(1) + name.mid(1).toLower();
}

}  // namespace vyx
