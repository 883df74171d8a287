// The client build of the push button, the tab strip and the panel: what differs from the server build.
#ifndef CAFE_CLIENT_BUILD
#define CAFE_CLIENT_BUILD 1
#endif
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"

#include "common/clsMultiMedia.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Twips.h"
#include "tests/controls/ControlChecks.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingPlayer.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using controls::client_build::advCommandButton;
using controls::client_build::advTapStrip;
using controls::client_build::ctlControlBox;
using namespace platform;
using namespace controls_test;

// Stops the build if the headers were taken in with the server settings, since the tests below
// would then compare the server build with itself.
static_assert(controls::client_build::ClientBuild);

// The client half of a pair: serverButtonFace draws the same ButtonLook with the server's button,
// so the two images can be compared directly.
QImage controls_test::clientButtonFace(const ButtonLook& look)
{
    return makeButton<advCommandButton>(look)->surface().image();
}

TEST(ClientButton, DrawsLikeTheServerBuildWhenTheCaptionHasNoAmpersand)
{
    const ButtonLook looks[] = {
        {QStringLiteral("Unlock"), 0, 0},
        {QStringLiteral("Unlock"), 1, 2},
        {QStringLiteral("Unlock"), 2, 1, 0xCEDBDE, 0x0000FF, true},
        {QStringLiteral("Unlock"), 2, 2, 0xCEDBDE, 0x0000FF, false, false},
        {QStringLiteral("Unlock"), 3, 0},
    };
    // The looks vary appearance, alignment, colours and the two trailing flags; the trace names
    // the failing one, since all five share a caption.
    for (const ButtonLook& look : looks) {
        SCOPED_TRACE(testing::Message() << "appearance " << look.appearance << " alignment " << look.alignment);
        // QImage compares size and pixels, so one differing pixel fails the look.
        EXPECT_EQ(clientButtonFace(look), serverButtonFace(look));
    }
}

TEST(ClientButton, AmpersandIsDrawnAsItStandsAndRegistersNothing)
{
    const ButtonLook look{QStringLiteral("E&xit"), 0, 0, 0xFFC080, 0};
    const auto client = makeButton<advCommandButton>(look);
    // The server build would take the "x" after the ampersand as an access key; here the list
    // stays empty.
    EXPECT_EQ(client->AccessKeys(), QString());
    const QImage clientFace = client->surface().image();
    const QImage serverFace = serverButtonFace(look);
    EXPECT_NE(clientFace, serverFace);
    // Ink is whatever differs from the back colour, measured inside this rectangle on both faces.
    const QRect all(0, 0, 99, 29);
    const QRect clientInk = inkBox(clientFace, rgb(look.back), all);
    const QRect serverInk = inkBox(serverFace, rgb(look.back), all);
    // Both captions begin at the same place, so the whole difference in width comes from the extra
    // character.
    EXPECT_EQ(clientInk.left(), serverInk.left());
    const int ampersand = twipsToPixels(client->surface().TextWidth(QStringLiteral("&")));
    EXPECT_NEAR(clientInk.width() - serverInk.width(), ampersand, 2); // "E&xit" against "Exit"
    // No underline: the server build's ink reaches lower, under the "x".
    EXPECT_GT(serverInk.bottom(), clientInk.bottom());
}

TEST(ClientButton, StoresElevenPropertiesWithoutAccessKeys)
{
    advCommandButton b;
    b.Load(PropertyBag());
    // After loading an empty bag each property has its default, and a default is not stored.
    EXPECT_TRUE(b.Save().isEmpty());
    // Each property gets a value other than its default, because Save would leave it out
    // otherwise.
    b.setSelectBox(false);
    b.setPlaySound(false);
    b.setAppearanceOnMouse(1);
    b.setAppearance(2);
    b.setAlignment(2);
    b.setEnabled(false);
    b.setHighlightColor(0);
    b.setForeColor(0xFF);
    b.setBackColor(0xFFFFFF);
    b.setFont(StdFont(QStringLiteral("Arial"), 9));
    // Forgets the changes so far, so that the list below shows what setting the caption alone
    // reports: "Caption" and no access key, despite the ampersand.
    b.clearChangedProperties();
    b.setCaption(QStringLiteral("&Add"));
    EXPECT_EQ(b.changedProperties(), QStringList({"Caption"}));
    // Order counts as well as content, and AccessKeys is not among the eleven names.
    EXPECT_EQ(b.Save().names(),
              QStringList({"Caption", "BackColor", "ForeColor", "HighlightColor", "Enabled", "Alignment", "Appearance",
                           "AppearanceOnMouse", "PlaySound", "SelectBox", "Font"}));
}

namespace {
// A shown form with a password box beside the control under test, which gives the keyboard focus
// somewhere else to be. Sounds go to a recording player.
class ClientWindow : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::RecordingPlayer player;
    Form form;
    QLineEdit* txtPassword = nullptr;

    void SetUp() override
    {
        common::ReleaseSoundPlayer();
        form.resize(640, 200);
        txtPassword = new QLineEdit(&form);
        txtPassword->setGeometry(10, 150, 100, 24);
    }
    void TearDown() override
    {
        // The form goes first, while the player its controls use is still there.
        form.Unload();
        common::ReleaseSoundPlayer();
    }
    void show()
    {
        form.Show();
        // Qt gives keyboard focus only within the active window, so the form is activated before
        // the box asks for it.
        QApplication::setActiveWindow(&form);
        txtPassword->setFocus();
    }
    QString clickWave() const { return folder.file(QStringLiteral("Others/Sound/Click.wav")); }
};
} // namespace

TEST_F(ClientWindow, ButtonPlaysItsFileWhateverTheSwitchAndHasNoAccessKey)
{
    auto* cmdOK = new advCommandButton(&form);
    PropertyBag design;
    design.WriteProperty(QStringLiteral("Caption"), QStringLiteral("O&K"));
    design.WriteProperty(QStringLiteral("AccessKeys"), QStringLiteral("k")); // a stored list is not read
    cmdOK->Load(design);
    cmdOK->Move(1800, 150, 1200, 375);
    show();
    QSignalSpy clicks(cmdOK, &advCommandButton::Click);

    // The player is still asked for the click sound below, so the client's button does not heed
    // the program-wide switch.
    common::SoundPlayer().setSoundEnabled(false);
    clickAt(cmdOK, QPoint(10, 10));
    EXPECT_EQ(clicks.size(), 1);
    // A request is recorded even though no Click.wav was written; only the path matters here.
    ASSERT_EQ(player.requests().size(), 1);
    EXPECT_EQ(player.requests().at(0).path, clickWave());

    txtPassword->setFocus();
    // The caption is "O&K" and the bag holds "k", yet Alt+K leaves the count at 1.
    QTest::keyClick(txtPassword, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);

    // The window's default button still takes Enter.
    cmdOK->setDefault(true);
    // The key goes to the text box, not to the button, so the second click comes from the form
    // passing Enter to its default button.
    QTest::keyClick(txtPassword, Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 2);

    // Any character key on the focused button clicks it.
    cmdOK->setFocus();
    QTest::keyClick(cmdOK, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 3);
}

TEST_F(ClientWindow, TabStripIgnoresArrowKeysAndDrawsNoFocusBox)
{
    auto* strip = new advTapStrip(&form);
    PropertyBag stored;
    stored.WriteProperty(QStringLiteral("TabCaption3"), QStringLiteral("Server"));
    // The count is stored as a 16-bit integer, and three tabs are in use.
    stored.WriteProperty(QStringLiteral("ButtonCount"), qint16(3));
    strip->Load(stored);
    strip->Move(0, 0, 9310, 1500);
    show();
    QSignalSpy clicks(strip, &advTapStrip::Click);
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Left);
    QTest::keyClick(strip, Qt::Key_Right);
    // Neither arrow selects a tab, and no sound is asked for either.
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(player.requests().isEmpty());

    // All five buttons are checked, including those beyond the three tabs in use.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(strip->cmdButton(i).SelectBox()) << i;
    clickAt(&strip->cmdButton(2), QPoint(40, 10));
    ASSERT_EQ(clicks.size(), 1);
    // The signal carries the index of the clicked button as its first argument.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(strip->cmdButton(2).BackColor(), 0xEFF7F7u);
    // Exactly one request: the strip's own sound, without the click sound that a client button
    // plays when it stands alone.
    EXPECT_EQ(player.requests().size(), 1); // "Tabbing"
    EXPECT_EQ(player.requests().at(0).path, folder.file(QStringLiteral("Others/Sound/Tabbing.wav")));
}

TEST_F(ClientWindow, PanelCloseButtonWithoutSelectBox)
{
    auto* panel = new ctlControlBox(&form);
    // Sets the panel up as a newly placed control, where the strip above is loaded from a bag.
    panel->InitNew();
    show();
    EXPECT_FALSE(panel->cmdClose->SelectBox());
    QSignalSpy closed(panel, &ctlControlBox::CloseBox);
    clickAt(panel->cmdClose, QPoint(8, 8));
    EXPECT_EQ(closed.size(), 1);
    // Counted over the whole face after the click, when the button has been used: with SelectBox
    // off not one pixel of this grey may be there.
    EXPECT_EQ(countColor(panel->cmdClose->surface().image(), rgb(0x808080), panel->cmdClose->rect()), 0);
}
