#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>

namespace testing_support {

QString screenshotFolder()
{
    // Test executables live in <build>/tests.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../screenshots");
    QDir().mkpath(folder);
    return folder;
}

} // namespace testing_support
