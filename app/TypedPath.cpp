#include "TypedPath.h"

#include <QDir>

namespace vyx {

QString PathOfTypedText(const QString& text) {
  QString path = text;
  if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) {
    path = path.mid(1, path.size() - 2);
  }
  if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QUrl url(path);
    if (url.isValid() && url.isLocalFile()) {
      return QDir::toNativeSeparators(url.toLocalFile());
    }
  }
  return path;
}

QString FirstLocalFile(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
      return QDir::toNativeSeparators(url.toLocalFile());
    }
  }
  return {};
}

}  // namespace vyx
