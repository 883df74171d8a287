#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Files and the wire carry text in the Windows-1252 code page.
QByteArray toAnsi(const QString& text);   // characters outside the code page become "?"
QString fromAnsi(const QByteArray& bytes);

} // namespace platform
