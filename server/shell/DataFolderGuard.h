#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace marlbeck {

// The one-server guard of a data folder: the lock file "Marlbeck.lock" in the data folder itself, held while the
// server runs. A second server on the same data refuses to start, whatever its user or temporary folder; servers on
// different data folders run side by side. A lock left by a program that ended is taken over.
class DataFolderGuard {
public:
    DataFolderGuard();
    ~DataFolderGuard();

    // Takes the folder's lock; true also when this program holds it already, false when another running program
    // holds it or the folder refuses the lock file.
    bool claim(const QString& folder);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_folder;
};

// The program-wide guard, created at its first use and released with the program (its lock given back).
DataFolderGuard& DataGuard();

} // namespace marlbeck
