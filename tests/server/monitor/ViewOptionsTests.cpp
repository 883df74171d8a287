// The monitor's view options: what the window shows of the stored options, the previews on the monitor's list,
// what OK stores and what any close puts back, Browse and the colour dialogs, the sound switch and the options the
// operator never sees.
#include "tests/server/monitor/MonitorFixture.h"

#include "common/clsMultiMedia.h"
#include "server/monitor/frmWorkstationOptions.h"
#include "server/shell/clsCore.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

using namespace marlbeck;
using namespace monitor_tests;
using platform::RGB;
using platform::ListPictureAlignment::Center;
using platform::ListPictureAlignment::Tile;

namespace {

const char* const kKeys[] = {"CashierMenu",       "SoundEnabled",      "MessageAccess",
                             "BackgroundEnabled", "BackgroundPicture", "BackgroundDisplay",
                             "TextColorEnabled",  "TextColor",         "BackgroundColorEnabled",
                             "BackgroundColor",   "TextBold",          "LockMode"};

class ViewOptions : public MonitorFixture {
protected:
    using MonitorFixture::click;
    using shell_tests::ShellFixture::click;

    // A picture file of the data folder (a bitmap, or any other file the image writer knows).
    QString picture(const QString& name, QColor colour = QColor(40, 120, 200)) const
    {
        QImage image(96, 64, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = data.dataPath() + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString notAPicture(const QString& name) const
    {
        data.write("Data/" + name.toLatin1(), "not a picture at all");
        return data.dataPath() + name;
    }
    void removeKeys() const
    {
        for (const char* key : kKeys)
            common::clsINI().WriteINI(data.dataPath() + "Corda.ini", "Workstation Options", key,
                                      platform::Variant::null());
    }

    // Workstation > Options, as the operator opens it.
    frmWorkstationOptions& open()
    {
        clickToolbar(main(), 3);
        click(&main().cmdSubMenu(2));
        frmWorkstationOptions* w = forms::Loaded<frmWorkstationOptions>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    static frmWorkstationOptions* openOptions() { return forms::Loaded<frmWorkstationOptions>(); }

    static void clickCheck(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8)); }
    static void choose(QRadioButton& option)
    {
        QTest::mouseClick(&option, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    }
    static void clickSwatch(QLabel* swatch) { QTest::mouseClick(swatch, Qt::LeftButton); }

    // What the operator sees of the list.
    struct Look {
        QImage picture;
        int alignment;
        platform::OleColor text, back;
        bool bold;
        bool operator==(const Look&) const = default;
    };
    Look look() const
    {
        return {list().Picture().image(), list().PictureAlignment(), list().ForeColor(), list().BackColor(),
                list().Font().Bold};
    }
    QStringList stored() const
    {
        QStringList values;
        for (const char* key : kKeys)
            values << QString("%1=%2").arg(key, setting(key));
        return values;
    }
    void storeLook(const QString& path)
    {
        option("BackgroundEnabled", "True");
        option("BackgroundPicture", path);
        option("BackgroundDisplay", "0");
        option("TextColorEnabled", "True");
        option("TextColor", QString::number(RGB(200, 0, 0)));
        option("BackgroundColorEnabled", "True");
        option("BackgroundColor", QString::number(RGB(255, 255, 200)));
        option("TextBold", "False");
    }
};

} // namespace

TEST_F(ViewOptions, ASettingsFileWithoutTheKeysOpensOnTheirDefaultsAndOkWritesThemOut)
{
    rows(2);
    removeKeys();
    start();
    frmWorkstationOptions& w = open();
    EXPECT_EQ(w.pos(), QPoint(platform::twipsToPixels(3165), platform::twipsToPixels(1970)));
    EXPECT_TRUE(w.chkBackground->isChecked());
    EXPECT_TRUE(w.chkBackgroundColor->isChecked());
    EXPECT_TRUE(w.chkTextColor->isChecked());
    EXPECT_TRUE(w.chkSound->isChecked());
    EXPECT_FALSE(w.chkBlockMessage->isChecked());
    EXPECT_TRUE(w.optDisplay(0).isChecked());
    EXPECT_TRUE(w.optTextStyle(0).isChecked());
    EXPECT_EQ(frmWorkstationOptions::SwatchColor(w.lblTextColor), 0u);
    EXPECT_EQ(frmWorkstationOptions::SwatchColor(w.lblBackgroundColor), 0u);
    EXPECT_EQ(w.cboLockMode->currentText(), "None");
    EXPECT_EQ(w.cboLockMode->count(), 4);
    EXPECT_TRUE(w.txtBackground->isEnabled());
    EXPECT_TRUE(w.cmdBrowse->isEnabled());
    EXPECT_FALSE(w.fraCashier->isVisible());
    EXPECT_TRUE(w.optCashier(1).isChecked());
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/workstation-options.png"));

    click(w.cmdApply);
    EXPECT_EQ(openOptions(), nullptr);
    EXPECT_EQ(MenuState().SubMenuSelected(), 21);
    EXPECT_EQ(stored(),
              QStringList({"CashierMenu=1", "SoundEnabled=True", "MessageAccess=True", "BackgroundEnabled=True",
                           "BackgroundPicture=", "BackgroundDisplay=0", "TextColorEnabled=True", "TextColor=0",
                           "BackgroundColorEnabled=True", "BackgroundColor=0", "TextBold=False", "LockMode=0"}));
    EXPECT_EQ(sounds().last(), "Enter");
    EXPECT_EQ(errorLog(), QString());
}

// Each preview shows on the monitor's list at once; Cancel and the close glyph put back every stored value and
// store nothing.
TEST_F(ViewOptions, PreviewsActAtOnceAndEveryCloseWithoutOkPutsBackTheStoredLook)
{
    rows(3);
    const QString path = picture("back.bmp");
    storeLook(path);
    option("BackgroundColorEnabled", "False");
    start();
    const Look atLoad = look();
    ASSERT_FALSE(atLoad.picture.isNull());
    EXPECT_EQ(atLoad.back, platform::SysColor::WindowBackground);
    const QStringList before = stored();

    for (const char* closer : {"cmdCancel", "cmdExit"}) {
        SCOPED_TRACE(closer);
        frmWorkstationOptions& w = open();
        EXPECT_EQ(look(), atLoad);

        clickCheck(w.chkBackground);
        EXPECT_TRUE(list().Picture().isNone());
        EXPECT_FALSE(w.txtBackground->isEnabled());
        EXPECT_FALSE(w.optDisplay(1).isEnabled());
        clickCheck(w.chkBackground);
        EXPECT_FALSE(list().Picture().isNone());
        EXPECT_TRUE(w.cmdBrowse->isEnabled());

        choose(w.optDisplay(1));
        EXPECT_EQ(list().PictureAlignment(), Tile);
        EXPECT_TRUE(w.optTextStyle(0).isChecked()); // the two choices are apart
        choose(w.optTextStyle(1));
        EXPECT_TRUE(list().Font().Bold);
        EXPECT_TRUE(w.optDisplay(1).isChecked());

        clickCheck(w.chkTextColor);
        EXPECT_EQ(list().ForeColor(), 0u);
        clickCheck(w.chkTextColor);
        EXPECT_EQ(list().ForeColor(), RGB(200, 0, 0));
        clickCheck(w.chkBackgroundColor); // ticked: the swatch's colour
        EXPECT_EQ(list().BackColor(), RGB(255, 255, 200));
        clickCheck(w.chkBackgroundColor); // clear: black
        EXPECT_EQ(list().BackColor(), 0u);
        clickCheck(w.chkBackground);

        click(w.findChild<QWidget*>(closer));
        EXPECT_EQ(openOptions(), nullptr);
        EXPECT_EQ(look(), atLoad);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(MenuState().SubMenuSelected(), 21);
    }
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(ViewOptions, OkStoresEveryValueAndTheMonitorShowsTheSameLookWhenItLoadsAgain)
{
    rows(2);
    storeLook(picture("back.bmp"));
    option("CashierMenu", "0");
    start();
    frmWorkstationOptions& w = open();
    choose(w.optDisplay(1));
    choose(w.optTextStyle(1));
    prompts.answerColor(RGB(0, 0, 160));
    clickSwatch(w.lblTextColor);
    prompts.answerColor(RGB(230, 240, 200));
    clickSwatch(w.lblBackgroundColor);
    EXPECT_EQ(list().ForeColor(), RGB(0, 0, 160));
    EXPECT_EQ(list().BackColor(), RGB(230, 240, 200));
    w.cboLockMode->setCurrentIndex(w.cboLockMode->findText("Log Off"));
    clickCheck(w.chkBlockMessage);
    click(w.cmdApply);

    EXPECT_EQ(setting("BackgroundDisplay"), "1");
    EXPECT_EQ(setting("TextBold"), "True");
    EXPECT_EQ(setting("TextColor"), QString::number(RGB(0, 0, 160)));
    EXPECT_EQ(setting("BackgroundColor"), QString::number(RGB(230, 240, 200)));
    EXPECT_EQ(setting("LockMode"), "2");
    EXPECT_EQ(setting("MessageAccess"), "False");
    EXPECT_EQ(setting("CashierMenu"), "0"); // written back as read
    const Look afterOk = look();
    EXPECT_EQ(afterOk.alignment, Tile);
    EXPECT_TRUE(afterOk.bold);

    restart();
    EXPECT_FALSE(look().picture.isNull());
    EXPECT_EQ(look(), afterOk);

    // The block box is the inverse of the option when it opens again.
    EXPECT_TRUE(open().chkBlockMessage->isChecked());
    EXPECT_EQ(open().cboLockMode->currentText(), "Log Off");
}

TEST_F(ViewOptions, TheStoredPictureAndWhatTheListShows)
{
    rows(1);
    const QString good = picture("back.bmp");
    const QString bad = notAPicture("broken.bmp");
    storeLook(good);
    start();

    // The picture box clear with a path: both are stored, and the list shows no picture.
    frmWorkstationOptions& w = open();
    clickCheck(w.chkBackground);
    click(w.cmdApply);
    EXPECT_EQ(setting("BackgroundEnabled"), "False");
    EXPECT_EQ(setting("BackgroundPicture"), good);
    EXPECT_TRUE(list().Picture().isNone());

    // Ticked again: the picture is back at once and after OK.
    frmWorkstationOptions& ticked = open();
    clickCheck(ticked.chkBackground);
    EXPECT_FALSE(list().Picture().isNone());
    click(ticked.cmdApply);
    const QImage shown = list().Picture().image();
    ASSERT_FALSE(shown.isNull());

    // A file that is not a picture is stored; the list keeps what it showed, and shows none when the options
    // open again.
    frmWorkstationOptions& again = open();
    again.txtBackground->setText(bad);
    click(again.cmdApply);
    EXPECT_EQ(setting("BackgroundPicture"), bad);
    EXPECT_EQ(list().Picture().image(), shown);
    open();
    EXPECT_TRUE(list().Picture().isNone());
    // Ticking the box on it fails on the picture, which is traced, and leaves the list as it was.
    clickCheck(openOptions()->chkBackground);
    clickCheck(openOptions()->chkBackground);
    EXPECT_TRUE(list().Picture().isNone());
    EXPECT_TRUE(errorLog().contains("frmWorkstationOptions.chkBackground_Click"));
}

TEST_F(ViewOptions, BrowseOffersTheSixFiltersAndACancelledBrowseKeepsThePath)
{
    rows(1);
    const QString first = picture("first.bmp", Qt::red);
    const QString second = picture("second.png", Qt::green);
    const QString metafile = notAPicture("drawing.wmf");
    storeLook(first);
    start();
    frmWorkstationOptions& w = open();
    const qint64 firstShown = list().Picture().Handle();

    click(w.cmdBrowse);
    ASSERT_EQ(prompts.shown().last().kind, "file");
    const QStringList filter = prompts.shown().last().prompt.split('|');
    EXPECT_EQ(filter, QStringList({"All Picture Files", "*.wmf;*emf;*.ico;*.cur;*.bmp;*.jpg;*.gif", "Bitmaps (*.bmp)",
                                   "*.bmp", "GIF Images (*.gif)", "*.gif", "JPEG Images (*.jpg)", "*.jpg",
                                   "Metafiles (*.wmf;*.emf)", "*.wmf;*.emf", "Icons (*.ico;*.cur)", "*.ico;*.cur"}));
    EXPECT_EQ(w.txtBackground->text(), first); // cancelled

    prompts.answerFile(second);
    click(w.cmdBrowse);
    EXPECT_EQ(w.txtBackground->text(), second);
    EXPECT_NE(list().Picture().Handle(), firstShown);
    EXPECT_EQ(list().Picture().image().pixel(1, 1), QColor(Qt::green).rgb());

    // A metafile is offered but cannot be shown: the path is taken, the list keeps its picture.
    const qint64 secondShown = list().Picture().Handle();
    prompts.answerFile(metafile);
    click(w.cmdBrowse);
    EXPECT_EQ(w.txtBackground->text(), metafile);
    EXPECT_EQ(list().Picture().Handle(), secondShown);
    EXPECT_EQ(errorLog(), QString()); // Browse steps over its failures
}

// A cancelled colour dialog changes neither the swatch nor the list: the dialog opens on the swatch's colour. The
// click still ticks the box, and the list then takes the swatch's colour as ticking it does.
TEST_F(ViewOptions, ACancelledColourDialogChangesNothing)
{
    rows(1);
    storeLook(picture("back.bmp"));
    start();
    frmWorkstationOptions& w = open();
    const Look before = look();
    clickSwatch(w.lblTextColor);
    EXPECT_EQ(prompts.shown().last().kind, "color");
    EXPECT_EQ(quint32(prompts.shown().last().style), RGB(200, 0, 0));
    clickSwatch(w.lblBackgroundColor);
    EXPECT_EQ(quint32(prompts.shown().last().style), RGB(255, 255, 200));
    EXPECT_EQ(frmWorkstationOptions::SwatchColor(w.lblTextColor), RGB(200, 0, 0));
    EXPECT_EQ(frmWorkstationOptions::SwatchColor(w.lblBackgroundColor), RGB(255, 255, 200));
    EXPECT_EQ(look(), before);

    clickCheck(w.chkBackgroundColor);
    EXPECT_EQ(list().BackColor(), 0u);
    clickSwatch(w.lblBackgroundColor);
    EXPECT_TRUE(w.chkBackgroundColor->isChecked());
    EXPECT_EQ(list().BackColor(), RGB(255, 255, 200));
}

TEST_F(ViewOptions, TheSoundSwitchReachesThePlayerWhenTheOptionsOpenAndOnOk)
{
    rows(1);
    option("SoundEnabled", "False");
    start();
    common::SoundPlayer().setSoundEnabled(true);
    // Opening applies the stored switch, also when cancelled; Cancel is then silent.
    frmWorkstationOptions& off = open();
    player.clear();
    click(off.cmdCancel);
    EXPECT_FALSE(common::SoundPlayer().SoundEnabled());
    EXPECT_TRUE(player.requests().isEmpty());

    option("SoundEnabled", "True");
    click(open().cmdCancel);
    EXPECT_TRUE(common::SoundPlayer().SoundEnabled());
    EXPECT_EQ(sounds().last(), "Cancel");

    // OK after clearing the box stores it and plays no confirmation.
    frmWorkstationOptions& w = open();
    clickCheck(w.chkSound);
    player.clear();
    click(w.cmdApply);
    EXPECT_EQ(setting("SoundEnabled"), "False");
    EXPECT_FALSE(common::SoundPlayer().SoundEnabled());
    EXPECT_TRUE(player.requests().isEmpty());
}

TEST_F(ViewOptions, TheLockModeShowsItsEntryAndOkStoresWhatIsShown)
{
    rows(1);
    start();
    const struct {
        const char* stored;
        const char* shown;
        const char* written;
    } cases[] = {{"0", "None", "0"}, {"1", "Lock Screen", "1"}, {"3", "Restart", "3"},
                 {"7", "None", "0"}, {"-1", "None", "0"},       {"x", "None", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        option("LockMode", c.stored);
        frmWorkstationOptions& w = open();
        EXPECT_EQ(w.cboLockMode->currentText(), c.shown);
        click(w.cmdApply);
        EXPECT_EQ(setting("LockMode"), c.written);
    }
}
