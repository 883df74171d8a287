// make-data: builds the default data folder the server starts on.
//   make-data [--force] FOLDER
// FOLDER is the data folder to fill (the program folder's "Data"); existing files are kept unless --force.
#include "platform/runtime/Error.h"
#include "server/foundation/DefaultData.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    QTextStream err(stderr);
    if (args.size() != 1 || args.first().startsWith(u'-')) {
        err << "usage: make-data [--force] FOLDER\n";
        return 2;
    }
    try {
        marlbeck::BuildDefaultData(args.first(), force);
    } catch (const platform::Error& e) {
        err << "make-data: " << e.description() << '\n';
        return 1;
    }
    QTextStream(stdout) << "make-data: wrote Corda.mdb, Corda.ini, Default.chr and the five report files in "
                        << args.first() << '\n';
    return 0;
}
