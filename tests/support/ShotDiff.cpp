/*
 * Compares two folders of screenshots and reports the result as text and an exit code. The names
 * found in either folder are merged, and pictures present in both are loaded and compared pixel by
 * pixel. Each name yields one record, which is turned into a line of output and counts towards the
 * exit code.
 */
#include "tests/support/ShotDiff.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <optional>
#include <set>

namespace testing_support {

namespace {
// The colour of a pixel, or none outside the picture.
std::optional<QRgb> shotPixel(const QImage& image, int x, int y)
{
    // Only the upper edges are checked; callers pass coordinates from zero up.
    if (x >= image.width() || y >= image.height())
        return std::nullopt;
    // Reading the row as QRgb needs four bytes a pixel, so the image must already be in a 32-bit
    // format.
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

QString shotSize(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString shotLine(const ShotComparison& shot, const QString& before, const QString& after)
{
    using Outcome = ShotComparison::Outcome;
    switch (shot.outcome) {
    case Outcome::Identical:
        return QStringLiteral("%1: identical").arg(shot.name);
    case Outcome::OnlyBefore:
        return QStringLiteral("%1: only in %2").arg(shot.name, before);
    case Outcome::OnlyAfter:
        return QStringLiteral("%1: only in %2").arg(shot.name, after);
    case Outcome::Unreadable:
        return QStringLiteral("%1: cannot be read").arg(shot.name);
    case Outcome::Differ:
        break;
    }
    QString line = QStringLiteral("%1: %2 pixels differ in %3 at (%4,%5)")
                       .arg(shot.name)
                       .arg(shot.differingPixels)
                       .arg(shotSize(shot.bounds.size()))
                       .arg(shot.bounds.x())
                       .arg(shot.bounds.y());
    if (shot.sizeBefore != shot.sizeAfter)
        line += QStringLiteral("; %1 before, %2 after").arg(shotSize(shot.sizeBefore), shotSize(shot.sizeAfter));
    return line;
}
} // namespace

ShotComparison compareShots(const QImage& before, const QImage& after)
{
    ShotComparison shot;
    shot.sizeBefore = before.size();
    shot.sizeAfter = after.size();
    // One format for both, so that equal colours compare equal whatever each file stored.
    const QImage a = before.convertToFormat(QImage::Format_ARGB32);
    const QImage b = after.convertToFormat(QImage::Format_ARGB32);
    // The larger of each dimension, so the walk covers both pictures. With 4x2 against 2x4 it
    // covers 4x4.
    const int width = std::max(a.width(), b.width());
    const int height = std::max(a.height(), b.height());
    // The box starts inside out, so the first differing pixel sets all four edges.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Two empty results are equal, so a corner that lies outside both pictures isn't
            // counted: in the 4x2 and 2x4 case, the lower right 2x2.
            if (shotPixel(a, x, y) == shotPixel(b, x, y))
                continue;
            ++shot.differingPixels;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (shot.differingPixels > 0) {
        shot.outcome = ShotComparison::Outcome::Differ;
        // Both corners belong to the rectangle: left 3 and right 5 give a width of 3.
        shot.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return shot;
}

std::vector<ShotComparison> compareShotFolders(const QString& before, const QString& after)
{
    const QStringList filter{QStringLiteral("*.png")};
    const QStringList namesBefore = QDir(before).entryList(filter, QDir::Files);
    const QStringList namesAfter = QDir(after).entryList(filter, QDir::Files);
    // The set drops names found twice and fixes the order of the report. It sorts by character, so
    // "a10.png" comes before "a2.png".
    std::set<QString> names(namesBefore.begin(), namesBefore.end());
    names.insert(namesAfter.begin(), namesAfter.end());

    std::vector<ShotComparison> shots;
    for (const QString& name : names) {
        ShotComparison shot;
        if (!namesAfter.contains(name)) {
            shot.outcome = ShotComparison::Outcome::OnlyBefore;
        } else if (!namesBefore.contains(name)) {
            shot.outcome = ShotComparison::Outcome::OnlyAfter;
        } else {
            const QImage a(QDir(before).filePath(name));
            const QImage b(QDir(after).filePath(name));
            if (a.isNull() || b.isNull())
                shot.outcome = ShotComparison::Outcome::Unreadable;
            else
                shot = compareShots(a, b);
        }
        // Set last, because the result of `compareShots` replaces the whole record and has no
        // name.
        shot.name = name;
        shots.push_back(shot);
    }
    return shots;
}

int runShotDiff(const QStringList& arguments, QTextStream& out)
{
    if (arguments.size() != 2) {
        out << "usage: shot_diff <before folder> <after folder>\n";
        return 2;
    }
    for (const QString& folder : arguments)
        if (!QDir(folder).exists()) {
            out << "no folder " << folder << "\n";
            return 2;
        }
    bool allSame = true;
    for (const ShotComparison& shot : compareShotFolders(arguments[0], arguments[1])) {
        out << shotLine(shot, arguments[0], arguments[1]) << "\n";
        // The line is written first, so a difference doesn't cut the report short. Two folders
        // without pictures leave this true and give 0.
        allSame = allSame && shot.outcome == ShotComparison::Outcome::Identical;
    }
    return allSame ? 0 : 1;
}

} // namespace testing_support
