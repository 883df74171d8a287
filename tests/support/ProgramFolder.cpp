/*
 * Points the program at a temporary folder and moves whole files in and out of it as bytes.
 */
#include "tests/support/ProgramFolder.h"

#include "platform/runtime/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

ProgramFolder::ProgramFolder()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    platform::App::setPath(m_dir.path());
}

ProgramFolder::~ProgramFolder()
{
    platform::App::setPath(QString());
}

void ProgramFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString p = file(relative);
    // Opening a file for writing does not create its parent folders.
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray ProgramFolder::read(const QString& relative) const
{
    QFile f(file(relative));
    // A missing file reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing_support
