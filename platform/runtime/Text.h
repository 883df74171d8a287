#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Files and the wire carry text in the Windows-1252 code page.
QByteArray toAnsi(const QString& text); // characters outside the code page become "?"
QString fromAnsi(const QByteArray& bytes);

// The runtime's UCase: letter by letter, so that no character turns into two ("ß" stays one letter).
QString upperCase(const QString& text);

} // namespace platform
