/*
 * Turns the arguments into a file request, has the current prompt service show it and tidies the
 * path that comes back.
 */
#include "controls/toolbar/modTbrFileDialogs.h"

#include "platform/runtime/Prompts.h"

namespace controls {

QString ShowFileDialog(QWidget* owner, const QString& title, const QString& filter, int filterIndex,
                       const QString& fileName, const QString& initialFolder, const QString& defaultExtension, int mode)
{
    Q_UNUSED(owner);
    Q_UNUSED(filterIndex);
    Q_UNUSED(defaultExtension);
    platform::FileRequest request;
    request.title = title;
    request.filter = filter;
    request.initialFolder = initialFolder;
    // A longer suggested name is cut to its first 256 characters.
    request.fileName = fileName.left(256);
    request.save = mode == tbfdSave || mode == tbfdSaveNoPrompt;
    const std::optional<QString> chosen = platform::Prompts::current().fileDialog(request);
    if (!chosen)
        return QString();
    QString path = *chosen;
    // A path of nothing but null characters and blanks ends up empty, like a cancelled dialog.
    path.remove(QChar(0));
    return path.trimmed();
}

} // namespace controls
