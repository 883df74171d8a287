// The comparison of two folders of screenshots: a line per picture and an exit code that fails on any change.
#include "tests/support/ShotDiff.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QImage tinyShot(int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Both folders start empty and are deleted with the struct, so no picture passes from one test to
// the next.
struct ShotFolders {
    QTemporaryDir before, after;
    int run(QString& printed) const
    {
        // The stream ends with this call, so its whole text is in printed once run returns.
        QTextStream out(&printed);
        return runShotDiff({before.path(), after.path()}, out);
    }
};

TEST(ShotDiff, IdenticalPicturesPassWhateverFormatEachFileStored)
{
    ShotFolders folders;
    ASSERT_TRUE(tinyShot().save(folders.before.filePath("a.png")));
    // The same opaque white pixels, stored with an alpha channel: the stored format alone must not
    // count as a change.
    ASSERT_TRUE(tinyShot().convertToFormat(QImage::Format_ARGB32).save(folders.after.filePath("a.png")));

    QString printed;
    EXPECT_EQ(folders.run(printed), 0);
    EXPECT_EQ(printed, "a.png: identical\n");
}

TEST(ShotDiff, NamesThePixelsThatDifferTheirBoxAndThePicturesOfOneFolderOnly)
{
    ShotFolders folders;
    QImage changed = tinyShot();
    // The two pixels span columns 1 to 2 and rows 0 to 2, hence the box of 2x3 at (1,0), though
    // only two of its six pixels differ.
    changed.setPixel(1, 0, qRgb(0, 0, 0));
    changed.setPixel(2, 2, qRgb(0, 0, 0));
    ASSERT_TRUE(tinyShot().save(folders.before.filePath("b.png")));
    ASSERT_TRUE(changed.save(folders.after.filePath("b.png")));
    ASSERT_TRUE(tinyShot().save(folders.before.filePath("gone.png")));
    ASSERT_TRUE(tinyShot().save(folders.after.filePath("new.png")));

    QString printed;
    EXPECT_EQ(folders.run(printed), 1);
    EXPECT_EQ(printed, QStringLiteral("b.png: 2 pixels differ in 2x3 at (1,0)\n"
                                      "gone.png: only in %1\n"
                                      "new.png: only in %2\n")
                           .arg(folders.before.path(), folders.after.path()));
}

TEST(ShotDiff, APictureThatGrewDiffersByTheStripOnlyOneOfThemHas)
{
    // Column 4 exists only in the wider picture, so its three pixels all count as differing and
    // the box is one wide and three high.
    const ShotComparison shot = compareShots(tinyShot(4, 3), tinyShot(5, 3));
    EXPECT_EQ(shot.outcome, ShotComparison::Outcome::Differ);
    EXPECT_EQ(shot.differingPixels, 3);
    EXPECT_EQ(shot.bounds, QRect(4, 0, 1, 3));
    EXPECT_EQ(shot.sizeBefore, QSize(4, 3));
    EXPECT_EQ(shot.sizeAfter, QSize(5, 3));
}

TEST(ShotDiff, AFolderThatIsMissingOrAWrongCallIsRefused)
{
    QString printed;
    QTextStream out(&printed);
    // A call that cannot compare ends with 2, apart from the 1 for pictures that differ.
    EXPECT_EQ(runShotDiff({QStringLiteral("/nonexistent-shots"), QStringLiteral(".")}, out), 2);
    EXPECT_EQ(runShotDiff({QStringLiteral(".")}, out), 2);
    out.flush();
    // Only the start is compared, as the second call writes to the same stream.
    EXPECT_TRUE(printed.startsWith("no folder /nonexistent-shots\n")) << printed.toStdString();
}

} // namespace
