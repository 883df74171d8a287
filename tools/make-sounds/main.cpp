// make-sounds: writes the programs' sound effects, synthesised here, as wave files.
//   make-sounds [--resources FOLDER] FOLDER...
// Each FOLDER receives the numbered sounds ("Message.wav", ...); the resources folder receives the wave
// images built into the programs ("BUTTON_CLICK.wav"). Folders are created as needed.
#include "tools/make-sounds/Synth.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

bool write(const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make-sounds: cannot create %s\n", qPrintable(folder));
        return false;
    }
    QSaveFile file(QDir(folder).filePath(name + ".wav"));
    const QByteArray bytes = tools::sounds::wave(name);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "make-sounds: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QStringList soundFolders;
    QString resourceFolder;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--resources") && i + 1 < args.size())
            resourceFolder = args[++i];
        else if (args[i].startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "usage: make-sounds [--resources FOLDER] FOLDER...\n");
            return 2;
        } else
            soundFolders << args[i];
    }
    if (soundFolders.isEmpty() && resourceFolder.isEmpty()) {
        std::fprintf(stderr, "usage: make-sounds [--resources FOLDER] FOLDER...\n");
        return 2;
    }
    bool ok = true;
    for (const QString& folder : soundFolders)
        for (const QString& name : tools::sounds::numberedNames())
            ok = write(folder, name) && ok;
    if (!resourceFolder.isEmpty())
        for (const QString& name : tools::sounds::resourceNames())
            ok = write(resourceFolder, name) && ok;
    return ok ? 0 : 1;
}
