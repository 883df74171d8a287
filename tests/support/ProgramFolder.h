#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A temporary program folder with an empty "Data" folder; the program's folder points here while alive.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();

    QString path() const { return m_dir.path(); }
    QString dataPath() const { return m_dir.path() + "/Data/"; }
    // A file below the folder, by a relative path ("Data/Corda.ini").
    QString file(const QString& relative) const { return m_dir.path() + '/' + relative; }

    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace testing_support
