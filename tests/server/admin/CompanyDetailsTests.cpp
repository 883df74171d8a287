/*
 * Drives the company settings window against a test database and checks what Apply, Cancel and the
 * logo dialog leave behind. A test prepares the record and the picture files, opens a fresh
 * window, types or picks a logo through the scripted prompts and then calls the window's click
 * handlers. Apply first stores the record and then copies the logo into the data folder as
 * "Company" plus the extension of its file name. The outcome is read from the table, the folder,
 * the sounds played and the traced error lines, which the fixture shares with the window, so
 * answers and database changes must be in place before the step that uses them.
 */
#include "tests/server/admin/ReportFixture.h"

#include "controls/advCommandButton.h"
#include "platform/ui/BoundControls.h"
#include "server/admin/CompanyLogo.h"
#include "server/admin/frmSettingInfo.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace platform;
using namespace admin_tests;
using marlbeck::CompanyLogo;
using marlbeck::frmSettingInfo;
namespace forms = marlbeck::forms;

namespace {

class CompanyDetailsTest : public ReportFixture {
protected:
    // The folder's name has a dot, so a search for the last dot in the whole path of
    // "My.Pictures/logo" would find one that is not the file's. It lies beside the data folder,
    // where copies() does not look. It must be made before picture() saves into it, as saving an
    // image creates no folders.
    CompanyDetailsTest() : pictures(data.dataPath() + "../My.Pictures/")
    {
        QDir().mkpath(pictures);
        data.exec("UPDATE [SETTING Info] SET Address = 'Harbour Lane 4', Logo = ?", {picture("old.bmp", Qt::blue)});
    }

    // Each call shows a fresh window, so it displays the record as the database holds it at that
    // moment.
    frmSettingInfo& open()
    {
        frmSettingInfo& w = forms::Fresh<frmSettingInfo>();
        w.Show();
        return w;
    }
    // A small picture of one colour in the folder "My.Pictures".
    QString picture(const QString& name, QColor color) const
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        const QString path = pictures + name;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // nothing.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    // The cast is unchecked: it fits the single-line boxes used here (1, 6, 7 and 9), but not
    // index 8, the address, which is a text area and has its own helper below.
    static BoundTextBox& box(frmSettingInfo& w, int index) { return static_cast<BoundTextBox&>(w.txtInfo(index)); }
    static BoundTextArea& address(frmSettingInfo& w) { return static_cast<BoundTextArea&>(w.txtInfo(8)); }
    // The pictures have one colour, so the corner pixel stands for the whole. Without a picture
    // the result is an invalid QColor, which equals QColor().
    static QColor shown(frmSettingInfo& w)
    {
        const QImage image = w.imgLogo->pixmap().toImage();
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    }
    // True only when both are enabled; false does not tell which of them is disabled.
    static bool buttonsEnabled(frmSettingInfo& w) { return w.cmdApply->Enabled() && w.cmdCancel->Enabled(); }
    // Matches any extension, so a copy under an unexpected one is noticed too; folders are left
    // out.
    QStringList copies() const { return QDir(data.dataPath()).entryList({"Company*"}, QDir::Files); }
    // The column goes into the SQL text because a name cannot be a bound parameter, so pass only
    // literals.
    QString stored(const char* column) const
    {
        return data.scalar(QStringLiteral("SELECT %1 FROM [SETTING Info]").arg(QLatin1String(column))).toString();
    }

    QString pictures;
};

} // namespace

TEST(CompanyLogo, TheExtensionComesFromTheFileNameOnly)
{
    // Only the part after the last slash or backslash counts, and in it the last dot:
    // "logo.final.JPG" gives ".JPG" with its case kept, while "My.Pictures/logo" gives nothing.
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/shop/pics/shop.bmp", ".bmp"}, {"/shop/My.Pictures/logo.final.JPG", ".JPG"}, {"/shop/My.Pictures/logo", ""},
        {"C:\\My.Pictures\\logo", ""},   {"C:\\Pictures\\logo.gif", ".gif"},           {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanyLogo::extension(QString::fromLatin1(c.path)), QString::fromLatin1(c.extension)) << c.path;
    // The failure line is reached only if copyPath returns instead of throwing.
    try {
        CompanyLogo("/data/").copyPath("/shop/My.Pictures/logo");
        ADD_FAILURE() << "a name without an extension has no copy";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::InvalidProcedureCall);
    }
}

TEST_F(CompanyDetailsTest, OpeningShowsTheRecordAndOnlyTypingEnablesApplyAndCancel)
{
    frmSettingInfo& w = open();
    EXPECT_EQ(box(w, 1).Text(), "Harbour Lane Cafe");
    EXPECT_EQ(box(w, 9).Text(), pictures + "old.bmp");
    // Box 9 carries the logo's path for the record; the operator sees only the picture.
    EXPECT_FALSE(box(w, 9).isVisible());
    EXPECT_EQ(shown(w), QColor(Qt::blue));
    EXPECT_FALSE(w.cmdApply->Enabled());
    EXPECT_FALSE(w.cmdCancel->Enabled());

    // Tabbing in selects the whole text, so typing replaces it; Enter moves on without typing anything.
    w.activateWindow();
    // Focus events reach a box only in an active window, and the selection checked next depends on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box(w, 6).setFocus();
    EXPECT_EQ(box(w, 6).selectedText(), box(w, 6).Text());
    QTest::keyClicks(&box(w, 6), "shop@example.org");
    EXPECT_TRUE(buttonsEnabled(w));
    QTest::keyClick(&box(w, 6), Qt::Key_Return);
    EXPECT_EQ(box(w, 6).Text(), "shop@example.org");
    EXPECT_TRUE(box(w, 7).hasFocus());

    // In the address Enter makes a new line.
    address(w).setFocus();
    // Moving to the end also drops any selection, which the new line would otherwise replace.
    address(w).moveCursor(QTextCursor::End);
    QTest::keyClick(&address(w), Qt::Key_Return);
    QTest::keyClicks(&address(w), "Port Town");
    EXPECT_TRUE(address(w).hasFocus());
    EXPECT_EQ(address(w).Text(), "Harbour Lane 4\nPort Town");

    w.cmdApply_Click();
    EXPECT_FALSE(w.cmdApply->Enabled());
    EXPECT_EQ(stored("Email"), "shop@example.org");
    EXPECT_EQ(stored("Address"), "Harbour Lane 4\nPort Town");
    EXPECT_EQ(sounds(), QStringList{"Enter"});
    // The logo was not touched here, yet Apply copies it: the stored "old.bmp" becomes
    // "Company.bmp".
    EXPECT_EQ(copies(), QStringList{"Company.bmp"});
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/company-details.png"));
    EXPECT_TRUE(errorLines().isEmpty()) << qPrintable(errorLines().join('\n'));
}

TEST_F(CompanyDetailsTest, BrowseTakesTheLogoAndCancelRestoresPathAndPictureWithoutACopy)
{
    frmSettingInfo& w = open();
    const QString red = picture("red.bmp", Qt::red);
    // The answer must be queued before the click that opens the dialog. It serves that one dialog;
    // the later click finds none and counts as cancelled.
    prompts.answerFile(red);
    w.cmdNew_Click();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].title, "Company Logo");
    EXPECT_EQ(box(w, 9).Text(), red);
    EXPECT_EQ(shown(w), QColor(Qt::red));
    EXPECT_TRUE(buttonsEnabled(w));

    w.cmdCancel_Click();
    EXPECT_EQ(box(w, 9).Text(), pictures + "old.bmp");
    EXPECT_EQ(shown(w), QColor(Qt::blue));
    EXPECT_FALSE(w.cmdApply->Enabled());
    // Choosing a logo copies nothing until Apply, so Cancel has no file to take back.
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(sounds(), QStringList{"Cancel"});

    // A cancelled dialog keeps the logo as it was and changes nothing.
    w.cmdNew_Click();
    EXPECT_EQ(box(w, 9).Text(), pictures + "old.bmp");
    EXPECT_FALSE(w.cmdApply->Enabled());
}

TEST_F(CompanyDetailsTest, ApplyCopiesTheLogoByTheExtensionOfItsFileNameOrNothing)
{
    // A picture without an extension in a folder with a dot: no copy inside a "Company.Pictures" folder, traced.
    QFile::copy(picture("plain.bmp", Qt::green), pictures + "logo");
    // An empty logo applies without a copy. "logo" has no extension: its path is stored, then the
    // copy fails, so there is no sound and the buttons stay enabled. "plain.bmp" is stored and
    // copied.
    const struct {
        QString logo;
        QStringList copies;
        bool applied;
    } cases[] = {
        {QString(), {}, true},
        {pictures + "logo", {}, false},
        {pictures + "plain.bmp", {"Company.bmp"}, true},
    };
    for (const auto& c : cases) {
        // Copies from an earlier case would otherwise show up in this one's list.
        for (const QString& f : copies())
            QFile::remove(data.dataPath() + f);
        frmSettingInfo& w = open();
        player.clear();
        box(w, 9).setText(c.logo);
        w.cmdApply_Click();
        EXPECT_EQ(stored("Logo"), c.logo) << qPrintable(c.logo);
        EXPECT_EQ(copies(), c.copies) << qPrintable(c.logo);
        EXPECT_EQ(sounds(), c.applied ? QStringList{"Enter"} : QStringList{}) << qPrintable(c.logo);
        EXPECT_EQ(buttonsEnabled(w), !c.applied) << qPrintable(c.logo);
    }
    EXPECT_FALSE(QFileInfo::exists(data.dataPath() + "../Company.Pictures"));
    // The trace runs over all three cases, so one line means that only the name without an
    // extension failed.
    ASSERT_EQ(errorLines().size(), 1);
    EXPECT_TRUE(errorLines()[0].contains("frmSettingInfo.cmdApply_Click")) << qPrintable(errorLines()[0]);
}

TEST_F(CompanyDetailsTest, AFailedStoreStopsApplyBeforeTheCopy)
{
    // The trigger refuses updates but not reads, so the window opens as usual and the failure
    // first shows in Apply. It comes after the fixture's own update of the record, which it would
    // refuse as well.
    data.exec("CREATE TRIGGER refuse BEFORE UPDATE ON [SETTING Info] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmSettingInfo& w = open();
    prompts.answerFile(picture("new.bmp", Qt::red));
    w.cmdNew_Click();
    player.clear();
    w.cmdApply_Click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Can not update database ! ");
    EXPECT_EQ(stored("Logo"), pictures + "old.bmp");
    // The store comes before the copy, so a refused record leaves no copy that disagrees with it.
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_TRUE(sounds().isEmpty());
    // The edits are still pending, so the operator can apply again or cancel.
    EXPECT_TRUE(buttonsEnabled(w));
}

TEST_F(CompanyDetailsTest, TheDataFoldersOwnCopyIsNeverCopiedOntoItselfAndAFailedCopyKeepsTheOldOne)
{
    const QString own = data.dataPath() + "Company.bmp";
    QFile::copy(pictures + "old.bmp", own);
    const auto content = [&] {
        QFile f(own);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray before = content();
    frmSettingInfo& w = open();
    prompts.answerFile(own);
    w.cmdNew_Click();
    player.clear();
    w.cmdApply_Click();
    // Opening the same file as source and target would empty it before it was read. Apply still
    // counts as done and plays its sound.
    EXPECT_EQ(content(), before);
    EXPECT_EQ(sounds(), QStringList{"Enter"});

    // A source that fails while it is read: the old copy stays whole.
    const QString broken = pictures + "broken.bmp";
    // On Linux this file opens, but reading it from the start fails, since nothing is mapped at
    // address zero. The link's name ends in ".bmp", so the copy gets past the extension check and
    // fails only while reading.
    ASSERT_TRUE(QFile::link("/proc/self/mem", broken));
    EXPECT_THROW(CompanyLogo(data.dataPath()).copy(broken), Error);
    EXPECT_EQ(content(), before);
    // No half-written file beginning with "Company" may remain beside the old copy.
    EXPECT_EQ(QDir(data.dataPath()).entryList({"Company*"}, QDir::Files | QDir::Hidden), QStringList{"Company.bmp"});
}

TEST_F(CompanyDetailsTest, PicturesThatCannotBeShownStayInTheFilterAndAreTraced)
{
    frmSettingInfo& w = open();
    QFile metafile(pictures + "logo.wmf");
    ASSERT_TRUE(metafile.open(QIODevice::WriteOnly));
    metafile.write("\xd7\xcd\xc6\x9a not drawn here");
    metafile.close();
    prompts.answerFile(metafile.fileName());
    // A click on the picture opens the same kind of file dialog as cmdNew.
    w.imgLogo_Click();
    // Every type the program reads, PNG too.
    EXPECT_EQ(prompts.shown()[0].prompt,
              "All Picture Files|*.wmf;*.emf;*.ico;*.cur;*.bmp;*.jpg;*.jpeg;*.gif;*.png|"
              "Bitmaps (*.bmp)|*.bmp|GIF Images (*.gif)|*.gif|JPEG Images (*.jpg)|*.jpg|PNG Images (*.png)|*.png|"
              "Metafiles (*.wmf;*.emf)|*.wmf;*.emf|Icons (*.ico;*.cur)|*.ico;*.cur");
    // The path is taken and Apply enabled; the picture keeps its old image.
    EXPECT_EQ(box(w, 9).Text(), metafile.fileName());
    EXPECT_TRUE(buttonsEnabled(w));
    EXPECT_EQ(shown(w), QColor(Qt::blue));
    ASSERT_EQ(errorLines().size(), 1);
    EXPECT_TRUE(errorLines()[0].contains("frmSettingInfo.rtnShowDialog")) << qPrintable(errorLines()[0]);

    // A stored logo that cannot be loaded leaves the picture empty and the buttons disabled.
    w.cmdApply_Click();
    frmSettingInfo& again = open();
    // This window had no earlier picture to keep, unlike the first one, where the failed load left
    // the blue one standing.
    EXPECT_EQ(shown(again), QColor());
    EXPECT_FALSE(again.cmdApply->Enabled());
    EXPECT_EQ(box(again, 1).Text(), "Harbour Lane Cafe");
}

TEST_F(CompanyDetailsTest, WithoutARecordTheBoxesOpenEmptyAndNothingIsStored)
{
    data.exec("DELETE FROM [SETTING Info]");
    frmSettingInfo& w = open();
    EXPECT_EQ(box(w, 1).Text(), "");
    EXPECT_EQ(shown(w), QColor());
    box(w, 1).setText("Typed Cafe");
    w.cmdApply_Click();
    // Apply does not add the missing record, so what was typed is not kept.
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Info]").toInt(), 0);
    EXPECT_TRUE(copies().isEmpty());
}
