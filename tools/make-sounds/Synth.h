#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tools::sounds {

// The numbered sound effects of both programs, in number order (sound n is entry n - 1).
QStringList numberedNames();
// The wave images built into the programs as resources ("BUTTON_CLICK", the tool bar's click).
QStringList resourceNames();

// The synthesised wave file of a sound: 16-bit mono PCM at 22050 Hz, short, the same bytes on every run.
// Empty for an unknown name.
QByteArray wave(const QString& name);

} // namespace tools::sounds
