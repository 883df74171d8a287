// Compares two folders of screenshots picture by picture, for a change that must leave the windows as they were:
//
//   shot_diff <before folder> <after folder>
//
// A line per picture: identical, the number of pixels that differ and the box around them, or the folder it is
// only in. Exit code 0 when every picture is identical, 1 when any is not, 2 on a bad call.
#include "tests/support/ShotDiff.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    return testing_support::runShotDiff(app.arguments().mid(1), out);
}
