#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

class QImage;

namespace testing_support {

// How a picture of one folder of screenshots compares with the picture of the same name in another.
struct ShotComparison {
    enum class Outcome { Identical, Differ, OnlyBefore, OnlyAfter, Unreadable };
    QString name;
    Outcome outcome = Outcome::Identical;
    // When the pictures differ: how many pixels, and the box around them.
    qint64 differingPixels = 0;
    QRect bounds;
    QSize sizeBefore, sizeAfter;
};

// Compares two pictures pixel by pixel. Where their sizes differ, every pixel that only one of them has differs.
ShotComparison compareShots(const QImage& before, const QImage& after);

// Compares the PNG pictures of two folders by name, in the order of their names.
std::vector<ShotComparison> compareShotFolders(const QString& before, const QString& after);

// The comparison program: `shot_diff <before folder> <after folder>` writes a line per picture and returns 0 when
// every picture is in both folders and identical, 1 when any is not, 2 when it is called wrongly.
int runShotDiff(const QStringList& arguments, QTextStream& out);

} // namespace testing_support
