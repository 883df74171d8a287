#pragma once

#include <QString>

class QWidget;

namespace controls {

// File dialog modes: 1 open (the file must exist), 4 open offering to create a missing file, 2 save with the
// overwrite question, 3 save without it; any other mode is 1.
enum TbrFileDialogMode { tbfdOpen = 1, tbfdSave = 2, tbfdSaveNoPrompt = 3, tbfdOpenOrCreate = 4 };

// Shows the open or save dialog; the chosen path, or an empty text when cancelled. The filter has "|" between
// its parts ("Pictures (*.bmp)|*.bmp|All Files (*.*)|*.*").
QString ShowFileDialog(QWidget* owner, const QString& title, const QString& filter, int filterIndex,
                       const QString& fileName, const QString& initialFolder, const QString& defaultExtension,
                       int mode);

} // namespace controls
