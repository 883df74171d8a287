// The push button of the server build: its faces and states sampled on its surface, its keys, clicks, sound,
// hover poll and stored property set. (This executable links both builds; this file names the server build.)
#undef CAFE_CLIENT_BUILD
#include "controls/advCommandButton.h"

#include "common/clsMultiMedia.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"
#include "tests/controls/ControlChecks.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/RecordingSystem.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using controls::server_build::advCommandButton;
using namespace platform;
using namespace controls_test;

namespace {

constexpr OleColor Back = 0xFFC080; // a light blue face
// Red sits in the low byte of an OleColor, the reverse of a QRgb, so image pixels are compared
// only after rgb() has converted the constant.
constexpr OleColor Red = 0x0000FF;
constexpr OleColor Grey = 0xA7A7A7;
constexpr OleColor FocusGrey = 0x808080;
constexpr OleColor Dark3D = SysColor::DarkShadow3D;
constexpr OleColor Light3D = SysColor::Light3D;

// The reference belongs to the button's surface and must not outlive the button. A test that
// compares the face before and after a repaint copies it into a QImage first, as the hover test
// does with `resting`.
const QImage& face(const advCommandButton& b)
{
    return b.surface().image();
}

// Where the caption goes for an alignment, in twips, as the button computes it from its text size.
QPoint captionAt(const advCommandButton& b, const QString& drawn, int alignment)
{
    const Surface& s = b.surface();
    const double w = 1490, h = 440;
    const double tw = s.TextWidth(drawn), th = s.TextHeight(drawn);
    const int y = cint((h - th) / 2);
    switch (alignment) {
    case 0:
        return {120, y};
    case 1:
        return {cint(w - tw - 120), y};
    case 2:
        return {cint((w - tw) / 2), y};
    default:
        return {0, 0};
    }
}

// The caption's ink inside the border and the focus box.
QRect captionInk(const advCommandButton& b, OleColor back = Back)
{
    return inkBox(face(b), rgb(back), QRect(3, 3, 93, 23));
}

} // namespace

QImage controls_test::serverButtonFace(const ButtonLook& look)
{
    // The button is a temporary that lives until the end of this statement, and the image is
    // copied into the return value before it goes. Returning a reference here would leave the
    // caller with a dead one.
    return face(*makeButton<advCommandButton>(look));
}

TEST(ServerButtonFace, FaceCoversAllButTheLastTenTwips)
{
    // Appearance 0 draws no border, so the uncovered last column and row stay visible. The fields
    // left out keep the defaults of ButtonLook, whose face colour equals Back.
    const auto b = makeButton<advCommandButton>({QStringLiteral("HIH"), 0});
    EXPECT_TRUE(isColor(face(*b), 3, 3, Back));
    EXPECT_TRUE(isColor(face(*b), 98, 28, Back));  // the face box ends at 1490 x 440 twips
    EXPECT_TRUE(isColor(face(*b), 99, 10, White)); // the surface's own colour shows beyond it
    EXPECT_TRUE(isColor(face(*b), 70, 29, White));
}

TEST(ServerButtonFace, ThreeBorderStyles)
{
    struct Case {
        int appearance;
        bool pressed;
        OleColor left, top, right, bottom; // edge samples at (0,15), (70,0), (99,15) and (70,29)
    };
    const Case cases[] = {
        {0, false, Back, Back, White, White},
        {1, false, 0, 0, 0, 0},                       // black frame round the whole surface
        {2, false, Light3D, Light3D, Dark3D, Dark3D}, // light above and left, dark below and right
        {2, true, Dark3D, Dark3D, Light3D, Light3D},  // pressed: the colours change places
        {1, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "appearance " << c.appearance << (c.pressed ? " pressed" : ""));
        // The values follow the field order of ButtonLook: caption, appearance, alignment, face
        // colour, text colour, pressed. A field inserted there would shift them without an error
        // wherever the types still convert.
        const auto b = makeButton<advCommandButton>({QStringLiteral("HIH"), c.appearance, 0, Back, 0, c.pressed});
        const QImage& img = face(*b);
        EXPECT_TRUE(isColor(img, 0, 15, c.left));
        EXPECT_TRUE(isColor(img, 70, 0, c.top));
        EXPECT_TRUE(isColor(img, 99, 15, c.right));
        EXPECT_TRUE(isColor(img, 70, 29, c.bottom));
        if (c.appearance != 0) {
            // Two pixels wide: the pixel inside the outer one carries the edge too, the next one the face.
            EXPECT_TRUE(isColor(img, 98, 15, c.right));
            EXPECT_TRUE(isColor(img, 70, 28, c.bottom));
            EXPECT_TRUE(isColor(img, 97, 15, Back));
            // On the left the edge takes only column 0 and the face begins at column 1, while on
            // the right the edge takes columns 98 and 99.
            EXPECT_TRUE(isColor(img, 1, 15, Back));
        }
    }
}

TEST(ServerButtonFace, CaptionPlacedByAlignment)
{
    // 7 stands for any unknown alignment, for which captionAt expects the top left corner of the
    // face.
    for (int alignment : {0, 1, 2, 7}) {
        SCOPED_TRACE(alignment);
        const auto b = makeButton<advCommandButton>({QStringLiteral("HIH"), 0, alignment});
        const QPoint at = captionAt(*b, QStringLiteral("HIH"), alignment);
        const double tw = b->surface().TextWidth(QStringLiteral("HIH"));
        // Leaves out column 99 and row 29. They show the surface's white, not the face colour, and
        // would stretch the ink box to the edge.
        const QRect ink = inkBox(face(*b), rgb(Back), QRect(0, 0, 99, 29));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), twipsToPixels(at.x()));
        // The ink may start up to two pixels after the text's origin, because a glyph need not
        // touch the left side of its cell. The six rows allowed below are for the space above the
        // capitals.
        EXPECT_LE(ink.left(), twipsToPixels(at.x()) + 2);
        EXPECT_LE(ink.right(), twipsToPixels(at.x() + tw));
        EXPECT_GE(ink.top(), twipsToPixels(at.y()));
        EXPECT_LE(ink.top(), twipsToPixels(at.y()) + 6);
    }
}

TEST(ServerButtonFace, UnknownAppearanceShowsTheFaceAlone)
{
    const auto b = makeButton<advCommandButton>({QStringLiteral("HIH"), 3});
    // The caption is set, yet no pixel differs from the face: an appearance outside 0 to 2 leaves
    // out the text as well as the border.
    EXPECT_TRUE(inkBox(face(*b), rgb(Back), QRect(0, 0, 99, 29)).isEmpty());
}

TEST(ServerButtonFace, PressedShiftOnlyIn3D)
{
    const auto up = makeButton<advCommandButton>({QStringLiteral("HIH"), 2});
    const auto down = makeButton<advCommandButton>({QStringLiteral("HIH"), 2, 0, Back, 0, true});
    const QPoint at = captionAt(*up, QStringLiteral("HIH"), 0);
    // The shift is taken between two converted positions, not by converting 40 alone, since 40
    // twips are 2.67 pixels. From 120 twips, exactly 8 pixels, it leads to 160 twips, or 10.67, so
    // the step in whole pixels depends on the start and may differ across and down.
    const int dx = twipsToPixels(at.x() + 40) - twipsToPixels(at.x());
    const int dy = twipsToPixels(at.y() + 40) - twipsToPixels(at.y());
    EXPECT_EQ(captionInk(*down), captionInk(*up).translated(dx, dy)); // 40 twips right and down

    const auto flatUp = makeButton<advCommandButton>({QStringLiteral("HIH"), 1});
    const auto flatDown = makeButton<advCommandButton>({QStringLiteral("HIH"), 1, 0, Back, 0, true});
    EXPECT_EQ(captionInk(*flatDown), captionInk(*flatUp));

    // The release completes a click, which also draws the focus box. captionInk starts one pixel
    // inside that box, so the comparison still sees the caption alone.
    sendMouse(down.get(), QEvent::MouseButtonRelease, QPoint(50, 15));
    EXPECT_EQ(captionInk(*down), captionInk(*up));
    EXPECT_TRUE(isColor(face(*down), 99, 15, Dark3D));
}

TEST(ServerButtonFace, DisabledCaptionIsGreyNeverHighlighted)
{
    // The fake desktop supplies the pointer position that the timer's tick reads, so the test does
    // not depend on the real mouse.
    testing_support::FakeDesktop desktop;
    // Text colour red, not pressed, disabled. With a green highlight set next, each of the three
    // possible caption colours can be counted apart: grey must appear, red and green must not.
    const auto b = makeButton<advCommandButton>({QStringLiteral("HIH"), 1, 0, Back, Red, false, false});
    b->setHighlightColor(0x00FF00);
    desktop.cursor = b->mapToGlobal(QPoint(50, 15));
    b->findChild<Timer*>(QStringLiteral("tmrMouse"))->Tick(); // the pointer rests on it
    EXPECT_GT(countColor(face(*b), rgb(Grey), b->rect()), 0);
    EXPECT_EQ(countColor(face(*b), rgb(Red), b->rect()), 0);
    EXPECT_EQ(countColor(face(*b), rgb(0x00FF00), b->rect()), 0);
    EXPECT_FALSE(b->Enabled());

    // No tick runs between this call and the counts: the button still knows from the last tick
    // that the pointer is over it, and enabling it repaints the caption.
    b->setEnabled(true); // enabled again with the pointer still over it: the highlight colour
    EXPECT_GT(countColor(face(*b), rgb(0x00FF00), b->rect()), 0);
    EXPECT_EQ(countColor(face(*b), rgb(Grey), b->rect()), 0);
}

TEST(ServerButtonFace, FocusBoxAfterAClickAndGoneAtTheNextRepaint)
{
    const auto b = makeButton<advCommandButton>({QStringLiteral("HIH"), 2});
    clickAt(b.get(), QPoint(50, 15));
    const QImage& img = face(*b);
    // The grey box (35, 35)-(width - 40, height - 40): pixels 2 to 96 across, 2 to 26 down.
    for (const QPoint p : {QPoint(2, 14), QPoint(96, 14), QPoint(70, 2), QPoint(70, 26)})
        EXPECT_TRUE(isColor(img, p.x(), p.y(), FocusGrey)) << p.x() << "," << p.y();
    // Columns 1 and 97 lie just outside the box and column 3 just inside it, so these samples show
    // an outline one pixel wide and not a filled area.
    EXPECT_FALSE(isColor(img, 1, 14, FocusGrey));
    EXPECT_FALSE(isColor(img, 97, 14, FocusGrey));
    EXPECT_TRUE(isColor(img, 3, 14, Back));

    b->setForeColor(Red); // any repaint
    EXPECT_EQ(countColor(face(*b), rgb(FocusGrey), b->rect()), 0);

    // The repaint above has already removed the first box, so a grey pixel after this click could
    // only come from the click itself.
    b->setSelectBox(false);
    clickAt(b.get(), QPoint(50, 15));
    EXPECT_EQ(countColor(face(*b), rgb(FocusGrey), b->rect()), 0);
}

TEST(ServerButtonFace, AccessCharacterHiddenAndUnderlined)
{
    struct Case {
        QString caption;
        QString drawn;
        QString keys;
        int underlined; // 0-based index in the drawn text, -1 for none
    };
    // The character after the first "&" becomes the access key and is underlined. In "E&&xit" that
    // character is the second "&", which is therefore drawn, at index 1. A trailing "&" has
    // nothing after it: it is hidden and gives no key.
    const Case cases[] = {
        {QStringLiteral("E&xit"), QStringLiteral("Exit"), QStringLiteral("x"), 1},
        {QStringLiteral("E&&xit"), QStringLiteral("E&xit"), QStringLiteral("&"), 1}, // only the first is hidden
        {QStringLiteral("Exit&"), QStringLiteral("Exit"), QString(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const auto b = makeButton<advCommandButton>({c.caption, 0, 0, Back, Red});
        EXPECT_EQ(b->Caption(), c.caption);
        EXPECT_EQ(b->AccessKeys(), c.keys);
        const Surface& s = b->surface();
        const QPoint at = captionAt(*b, c.drawn, 0);
        const QRect ink = inkBox(face(*b), rgb(Back), QRect(0, 0, 99, 29));
        // The ink must end within the width of the text without its marker, which it would overrun
        // if the hidden "&" were drawn too.
        EXPECT_LE(ink.right(), twipsToPixels(at.x() + s.TextWidth(c.drawn)));
        if (c.underlined < 0) {
            // With no key to measure, the height of an "x" stands in for it. An underline would
            // fill a glyph's width on this row, so fewer than three red pixels rules it out while
            // allowing for ink of the letters themselves.
            const int row = twipsToPixels(cint(at.y() + 0.9 * s.TextHeight(QStringLiteral("x"))));
            EXPECT_LT(countColor(face(*b), rgb(Red), QRect(0, row, 99, 1)), 3);
            continue;
        }
        // Finds the underline's start by adding the width of each character before it, rounded to
        // whole twips every time. For "Exit" with index 1 that is the caption's left plus the
        // width of "E".
        int xu = at.x();
        for (int i = 0; i < c.underlined; ++i)
            xu = cint(xu + s.TextWidth(c.drawn.mid(i, 1)));
        const double k = s.TextHeight(c.keys);
        // The line lies a tenth of the key character's height above its bottom: with a caption at
        // 70 twips and a height of 300, at 70 + 300 - 30 = 340 twips.
        const int yu = twipsToPixels(cint(at.y() + k - 0.1 * k));
        const int from = twipsToPixels(xu), to = twipsToPixels(xu + s.TextWidth(c.drawn.mid(c.underlined, 1)));
        for (int x = from; x < to; ++x)
            EXPECT_TRUE(isColor(face(*b), x, yu, Red)) << "underline pixel " << x;
    }

    // A caption without "&" keeps the access key registered before.
    const auto b = makeButton<advCommandButton>({QStringLiteral("E&xit"), 0});
    b->setCaption(QStringLiteral("Close"));
    EXPECT_EQ(b->AccessKeys(), QStringLiteral("x"));
}

TEST(ServerButtonFace, HoverColourUntilThePointerLeaves)
{
    testing_support::FakeDesktop desktop;
    const auto b = makeButton<advCommandButton>({QStringLiteral("HIH"), 1, 0, Back, 0});
    b->setHighlightColor(Red);
    Timer* poll = b->findChild<Timer*>(QStringLiteral("tmrMouse"));
    ASSERT_TRUE(poll);
    EXPECT_FALSE(poll->isRunning()); // nothing ticks before the first mouse move

    // A copy, kept to prove at the end of the visit that the face returns to exactly these pixels.
    const QImage resting = face(*b);
    QSignalSpy out(b.get(), &advCommandButton::MouseOut);
    QSignalSpy moved(b.get(), &advCommandButton::MouseMove);
    sendMouse(b.get(), QEvent::MouseMove, QPoint(50, 15));
    EXPECT_EQ(moved.size(), 1);
    EXPECT_TRUE(poll->isRunning());
    EXPECT_EQ(poll->Interval(), 10);

    desktop.cursor = b->mapToGlobal(QPoint(100, 30)); // exactly on the right and bottom edge: inside
    poll->Tick();
    EXPECT_GT(countColor(face(*b), rgb(Red), b->rect()), 0);
    // The frame of appearance 1 is black like the resting caption, so the count stays inside it,
    // on columns 2 to 96 and rows 2 to 26.
    EXPECT_EQ(countColor(face(*b), rgb(0), QRect(2, 2, 95, 25)), 0);
    EXPECT_EQ(out.size(), 0);

    const QImage hovered = face(*b);
    for (int i = 0; i < 20; ++i)
        poll->Tick(); // the caption is drawn again at every tick and stays as it was
    EXPECT_EQ(face(*b), hovered);

    // One pixel further than the edge tested above, and so the first column that counts as
    // outside.
    desktop.cursor = b->mapToGlobal(QPoint(101, 15));
    poll->Tick();
    EXPECT_EQ(out.size(), 1); // once, on the first tick outside
    EXPECT_GT(countColor(face(*b), rgb(0), QRect(2, 2, 95, 25)), 0);
    EXPECT_TRUE(poll->isRunning());
    poll->Tick();
    EXPECT_FALSE(poll->isRunning()); // the tick after stops the poll
    EXPECT_EQ(out.size(), 1);

    EXPECT_EQ(face(*b), resting);

    // A new visit: a new departure, a new MouseOut.
    sendMouse(b.get(), QEvent::MouseMove, QPoint(50, 15));
    // The tick with the pointer inside marks the button as hovered again before the pointer leaves
    // over the top edge. The spy still holds the first departure, hence two in all.
    desktop.cursor = b->mapToGlobal(QPoint(50, 15));
    poll->Tick();
    desktop.cursor = b->mapToGlobal(QPoint(50, -1));
    poll->Tick();
    poll->Tick();
    EXPECT_EQ(out.size(), 2);
}

namespace {
// A shown window with a text box and the button, sounds recorded.
class ServerButtonWindow : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::RecordingPlayer player;
    // Declared after the folder and the player, so it is destroyed before them. The text box and
    // the button are children of the form, which deletes them; the two pointers below only refer
    // to them.
    Form form;
    QLineEdit* txtName = nullptr;
    advCommandButton* cmdExit = nullptr;

    void SetUp() override
    {
        // The sound player is shared through common::SoundPlayer() and not owned by the fixture,
        // so it is released both before and after each test.
        common::ReleaseSoundPlayer();
        form.resize(300, 120);
        txtName = new QLineEdit(&form);
        txtName->setObjectName(QStringLiteral("txtName"));
        txtName->setGeometry(10, 10, 100, 24);
        cmdExit = new advCommandButton(&form);
        cmdExit->setObjectName(QStringLiteral("cmdExit"));
        PropertyBag design;
        design.WriteProperty(QStringLiteral("Caption"), QStringLiteral("E&xit"));
        // The key is stored beside the caption, so the button has it straight from Load and no
        // setCaption call has to register it.
        design.WriteProperty(QStringLiteral("AccessKeys"), QStringLiteral("x"));
        design.WriteProperty(QStringLiteral("BackColor"), qint32(Back));
        cmdExit->Load(design);
        // In pixels (120, 10) and 80 x 25, to the right of the text box, which ends at column 109.
        cmdExit->Move(1800, 150, 1200, 375);
        form.Show();
        // Qt gives keyboard focus only within the active window, so this comes before setFocus.
        // Each test then starts with the focus in the text box and not on the button.
        QApplication::setActiveWindow(&form);
        txtName->setFocus();
    }
    void TearDown() override
    {
        form.Unload();
        common::ReleaseSoundPlayer();
    }
    QStringList clicksHeard() const
    {
        QStringList paths;
        for (const auto& r : player.requests())
            paths << r.path;
        return paths;
    }
    QString clickWave() const { return folder.file(QStringLiteral("Others/Sound/Click.wav")); }
};
} // namespace

TEST_F(ServerButtonWindow, AccessKeyClicksWithoutSoundOrFocusBox)
{
    QSignalSpy clicks(cmdExit, &advCommandButton::Click);
    // The key goes to the text box, so the click shows that the window passes an access key on to
    // the button. The focus stays where it was.
    QTest::keyClick(txtName, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_TRUE(player.requests().isEmpty());
    const QImage shown = cmdExit->grab().toImage();
    EXPECT_TRUE(isColor(shown, 3, 3, Back));
    EXPECT_EQ(countColor(shown, rgb(FocusGrey), cmdExit->rect()), 0);
    EXPECT_TRUE(txtName->hasFocus());
}

TEST_F(ServerButtonWindow, AnyCharacterKeyOnTheFocusedButtonClicksIt)
{
    QSignalSpy clicks(cmdExit, &advCommandButton::Click);
    QSignalSpy presses(cmdExit, &advCommandButton::KeyPress);
    QTest::keyClick(txtName, Qt::Key_Q); // the focus is elsewhere
    EXPECT_EQ(clicks.size(), 0);

    // The same kind of key that did nothing from the text box now clicks, because only a focused
    // button receives it.
    cmdExit->setFocus();
    ASSERT_TRUE(cmdExit->hasFocus());
    QTest::keyClick(cmdExit, Qt::Key_Return);
    QTest::keyClick(cmdExit, Qt::Key_Space);
    QTest::keyClick(cmdExit, Qt::Key_A);
    EXPECT_EQ(clicks.size(), 3);
    ASSERT_EQ(presses.size(), 3);
    EXPECT_EQ(presses.at(0).at(0).toInt(), 13);
    EXPECT_EQ(presses.at(1).at(0).toInt(), 32);
    // The signal carries the character code and not the Qt key: A without Shift arrives as 97, the
    // small letter, while Qt::Key_A is 65.
    EXPECT_EQ(presses.at(2).at(0).toInt(), int('a'));
    EXPECT_EQ(clicksHeard(), QStringList({clickWave(), clickWave(), clickWave()}));
}

TEST_F(ServerButtonWindow, ClickSoundFollowsTheSwitchAndPlaySound)
{
    QSignalSpy clicks(cmdExit, &advCommandButton::Click);
    clickAt(cmdExit, QPoint(10, 10));
    EXPECT_EQ(clicksHeard(), QStringList({clickWave()}));

    common::SoundPlayer().setSoundEnabled(false);
    clickAt(cmdExit, QPoint(10, 10));
    // Switched on again so that only the button's own PlaySound setting can silence the third
    // click. All three clicks still raise Click, but only the first asks for a sound.
    common::SoundPlayer().setSoundEnabled(true);
    cmdExit->setPlaySound(false);
    clickAt(cmdExit, QPoint(10, 10));
    EXPECT_EQ(clicks.size(), 3);
    EXPECT_EQ(player.requests().size(), 1);
}

TEST_F(ServerButtonWindow, MouseClickOrderAndDisabledButtonIgnoresInput)
{
    QStringList order;
    QObject::connect(cmdExit, &advCommandButton::MouseDown, [&] { order << "MouseDown"; });
    QObject::connect(cmdExit, &advCommandButton::MouseUp, [&] { order << "MouseUp"; });
    QObject::connect(cmdExit, &advCommandButton::Click, [&] { order << "Click"; });
    QTest::mouseClick(cmdExit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(order, QStringList({"MouseDown", "MouseUp", "Click"}));

    order.clear();
    cmdExit->setEnabled(false);
    QTest::mouseClick(cmdExit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The access key is sent through the text box, which is still enabled, so it is the button
    // that has to refuse it.
    QTest::keyClick(txtName, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(order.isEmpty());
}

TEST_F(ServerButtonWindow, DefaultButtonTakesEnterAndHostGivesPlaceAndOrder)
{
    Form hidden;
    auto* unshown = new advCommandButton(&hidden);
    EXPECT_TRUE(unshown->Visible()); // its own setting, though its window is not shown

    QSignalSpy clicks(cmdExit, &advCommandButton::Click);
    QTest::keyClick(txtName, Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 0);
    cmdExit->setDefault(true);
    QTest::keyClick(txtName, Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 1);

    EXPECT_EQ(cmdExit->Left(), 1800);
    EXPECT_EQ(cmdExit->Width(), 1200);
    // Only the left is given, so top and size stay: 150 twips are 10 pixels, and 1200 x 375 twips
    // remain 80 x 25 pixels. The button now overlaps the text box, which the stacking checks need.
    cmdExit->Move(150);
    EXPECT_EQ(cmdExit->geometry(), QRect(10, 10, 80, 25));
    cmdExit->ZOrder(0); // to the front, over the text box it now covers
    // Pixel (20, 20) lies in both controls, so childAt returns whichever is in front: the button
    // after ZOrder(0), the text box after ZOrder(1).
    EXPECT_EQ(form.childAt(20, 20), cmdExit);
    cmdExit->ZOrder(1);
    EXPECT_EQ(form.childAt(20, 20), txtName);
    cmdExit->setVisible(false);
    EXPECT_FALSE(cmdExit->Visible());
    cmdExit->setToolTipText(QStringLiteral("Leave"));
    EXPECT_EQ(cmdExit->toolTip(), QStringLiteral("Leave"));

    QSignalSpy got(cmdExit, &advCommandButton::gotFocus);
    cmdExit->setVisible(true);
    cmdExit->setFocus();
    EXPECT_EQ(got.size(), 1);
}

TEST(ServerButtonStore, DefaultsNotWrittenAndOrderOfWriting)
{
    advCommandButton b;
    // Reading an empty bag sets every property to its stored default, and Save leaves out a value
    // equal to its default, so the bag comes back empty.
    b.Load(PropertyBag());
    EXPECT_TRUE(b.Save().isEmpty());
    EXPECT_EQ(b.Caption(), QStringLiteral("advCommand"));
    EXPECT_EQ(b.BackColor(), 0x808080u);
    EXPECT_EQ(b.ForeColor(), 0u);
    EXPECT_EQ(b.HighlightColor(), SysColor::ButtonFace);
    EXPECT_EQ(b.Appearance(), 1);
    EXPECT_EQ(b.Alignment(), 0);
    EXPECT_TRUE(b.PlaySound());
    EXPECT_TRUE(b.SelectBox());
    EXPECT_TRUE(b.Enabled());
    EXPECT_EQ(b.Font(), b.AmbientFont());

    // The setters run from SelectBox back to Caption, the reverse of the order expected in the
    // bag, so the names show an order fixed by Save and not by the calls. AccessKeys is never set
    // here; it comes from the "&" in the caption.
    b.setSelectBox(false);
    b.setPlaySound(false);
    b.setAppearanceOnMouse(1);
    b.setAppearance(2);
    b.setAlignment(2);
    b.setEnabled(false);
    b.setHighlightColor(0);
    b.setForeColor(0xFF);
    b.setBackColor(0xFFFFFF);
    b.setCaption(QStringLiteral("&Add"));
    b.setFont(StdFont(QStringLiteral("Arial"), 9));
    const PropertyBag saved = b.Save();
    EXPECT_EQ(saved.names(),
              QStringList({"Caption", "BackColor", "ForeColor", "HighlightColor", "Enabled", "Alignment", "Appearance",
                           "AppearanceOnMouse", "PlaySound", "SelectBox", "Font", "AccessKeys"}));

    advCommandButton loaded;
    // Cleared first, so that the list can hold only what Load itself signals.
    loaded.clearChangedProperties();
    loaded.Load(saved);
    EXPECT_TRUE(loaded.changedProperties().isEmpty()); // reading signals nothing
    EXPECT_EQ(loaded.Save().names(), saved.names());
    EXPECT_EQ(loaded.AccessKeys(), QStringLiteral("A"));
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_EQ(loaded.Font().Size, 9.0);
}

TEST(ServerButtonStore, SettersSignalTheirStoredName)
{
    advCommandButton b;
    b.clearChangedProperties();
    b.setCaption(QStringLiteral("OK"));
    b.setHighlightColor(0);
    b.setEnabled(true);
    // One setCaption call signals two names, AccessKeys before Caption, even for a caption without
    // "&".
    EXPECT_EQ(b.changedProperties(), QStringList({"AccessKeys", "Caption", "HighlightColor", "Enabled"}));
}

TEST(ServerButtonStore, NeverStoredButtonIsFlatGreyWithoutFocusBox)
{
    // Neither Load nor InitNew is called, so the values are those of construction. They differ
    // from what an empty bag gives: appearance 0 instead of 1, and no focus box instead of one.
    advCommandButton b;
    placeTwips(&b, 0, 0, 1500, 450);
    clickAt(&b, QPoint(50, 15));
    const QImage& img = b.surface().image();
    EXPECT_EQ(b.Caption(), QStringLiteral("advCommand"));
    EXPECT_EQ(b.Appearance(), 0);
    EXPECT_FALSE(b.SelectBox());                // the click draws no box (which would be grey on this grey face)
    EXPECT_TRUE(isColor(img, 0, 15, 0x808080)); // flat: no frame
    EXPECT_TRUE(isColor(img, 70, 0, 0x808080));
    EXPECT_TRUE(isColor(img, 2, 15, 0x808080));
    const QRect ink = inkBox(img, rgb(0x808080), QRect(0, 0, 99, 29));
    // 120 twips are 8 pixels; the two pixels of room are for the blank space before the first
    // letter.
    EXPECT_GE(ink.left(), 8); // the caption from 120 twips on
    EXPECT_LE(ink.left(), 10);
}
