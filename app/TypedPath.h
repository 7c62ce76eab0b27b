#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace vyx {

// The file that a text typed or pasted into the path field names. Windows' "Copy as path" puts
// the path in double quotes, and a link dragged or pasted from elsewhere is a file: URL: one
// pair of double quotes around the whole text is taken off (no file name can hold a double
// quote on Windows), then a file: URL becomes the local path it names, its %-escapes decoded,
// in the system's form. Any other text is the path as it stands.
QString PathOfTypedText(const QString& text);

// The path of the first local file among dropped URLs, in the system's form; empty when there
// is none.
QString FirstLocalFile(const QList<QUrl>& urls);

}  // namespace vyx
