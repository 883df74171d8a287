// The tool bar saved to its window's stored property set and loaded again, and the main window's function bar.
#include "ToolbarFixture.h"

#include "controls/toolbar/FunctionBar.h"

#include <QSignalSpy>

using namespace toolbar_tests;

namespace {
// Each round trip saves one tool bar into a PropertyBag and loads that bag into a second tool bar
// on the same window, whose getters, buttons and own Save() are then checked. setEveryProperty and
// expectEveryProperty hold the same literals, so a value changed in one must change in the other.
class ToolbarPersistence : public ToolbarTest {
protected:
    // A second tool bar on the same window, loaded from a stored set.
    advToolbar& loaded(const platform::PropertyBag& bag)
    {
        auto* other = new advToolbar(window.get());
        // Callers read only properties of these bars, so several may cover the same rectangle.
        other->setGeometry(0, 40, 500, 30);
        // Redraw stays False on a new bar until Load has run, so a bar returned without this call
        // would never paint.
        other->Load(bag);
        return *other;
    }
    static platform::Picture picture(QRgb colour, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        // One solid colour per picture: size and colour are then enough to tell whether the right
        // picture came back.
        image.fill(colour);
        return platform::Picture::fromImage(image);
    }
    void setEveryProperty();
    static void expectEveryProperty(advToolbar& copy);
};

// Compares the button records themselves, not the accessors. The laid-out Client rectangle is not
// compared. EXPECT rather than ASSERT lets one run report every field that differs, and the trace
// adds the button's number.
void expectSameButton(advToolbar& a, advToolbar& b, int i)
{
    SCOPED_TRACE(i);
    const clsTbrButton& x = a.Button(i);
    const clsTbrButton& y = b.Button(i);
    EXPECT_EQ(x.Caption, y.Caption);
    EXPECT_EQ(x.ToolTipText, y.ToolTipText);
    EXPECT_EQ(x.Enabled, y.Enabled);
    EXPECT_EQ(x.Visible, y.Visible);
    EXPECT_EQ(x.UseMaskColor, y.UseMaskColor);
    EXPECT_EQ(x.Checked, y.Checked);
    EXPECT_EQ(x.MaskColor, y.MaskColor);
    EXPECT_EQ(x.Key, y.Key);
    EXPECT_EQ(x.Description, y.Description);
    EXPECT_EQ(x.Style, y.Style);
    EXPECT_EQ(x.PlaceholderSize, y.PlaceholderSize);
    EXPECT_EQ(x.AlwaysShowCaption, y.AlwaysShowCaption);
    EXPECT_EQ(x.GroupID, y.GroupID);
    for (qint16 k = 0; k < 3; ++k)
        EXPECT_EQ(x.APicture(k).image(), y.APicture(k).image()) << "picture " << k;
}
} // namespace

TEST_F(ToolbarPersistence, AFreshToolbarStoresOnlyItsButtonCount)
{
    place();
    const platform::PropertyBag bag = tb->Save();
    EXPECT_EQ(bag.names(), QStringList({"ButtonCount"}));
    EXPECT_EQ(bag.ReadProperty("ButtonCount").toInt(), 0);
    advToolbar& copy = loaded(bag);
    // Loading defaults must not make any property count as changed, or a second save would grow.
    EXPECT_EQ(copy.Save().names(), bag.names());
    EXPECT_TRUE(copy.Redraw);
    EXPECT_EQ(copy.BorderStyle(), tbbsRaised);
    EXPECT_EQ(copy.CaptionAlignment(), ifcaCaptionOnRight);
    EXPECT_EQ(copy.TextDisabledColor(), platform::SysColor::GrayText);
    // The default font is the window's, so it is compared with the window and not with a literal.
    EXPECT_EQ(copy.Font(), window->Font());

    // A button equal to the defaults stores no key of its own.
    tb->AddButton();
    // The count is now 1, but the names stay the same. Load must therefore fill in a button's
    // defaults itself, which the checks on withButton prove.
    EXPECT_EQ(tb->Save().names(), QStringList({"ButtonCount"}));
    advToolbar& withButton = loaded(tb->Save());
    ASSERT_EQ(withButton.ButtonCount(), 1);
    EXPECT_TRUE(withButton.ButtonVisible(1));
    EXPECT_TRUE(withButton.ButtonEnabled(1));
    EXPECT_EQ(withButton.ButtonStyle(1), tbbsButton);
    EXPECT_EQ(withButton.ButtonMaskColor(1), 0xFF00FFu);

    EXPECT_EQ(loaded(platform::PropertyBag()).ButtonCount(), 0) << "no stored count: no buttons";
}

// Every property and button value of the tool bar away from its default.
void ToolbarPersistence::setEveryProperty()
{
    // With Redraw off, the half-configured bar is not painted between the setters.
    tb->Redraw = false;
    tb->setAppearance(ifcaFlat);
    tb->setBorderStyle(tbbsInsetButton);
    tb->setBorderLeft(false);
    tb->setDoubleBottomBorder(true);
    tb->setButtonGap(6);
    tb->setCaptionAlignment(ifcaCaptionOnBottom);
    tb->setCaptionOptionss(iftoSelectedLabels);
    tb->setDisabledText3D(false);
    // A fraction, like the 37.5 of the placeholder below, shows that sizes are not cut to whole
    // numbers on the way.
    tb->setFixedSize(42.5f);
    tb->setStyle(tbtsFixed);
    // The eight colours use the numbers 1 to 24 once each, so a swapped pair of properties or of
    // channels shows up.
    tb->setBackColor(platform::RGB(1, 2, 3));
    tb->setHighlightColor(platform::RGB(4, 5, 6));
    tb->setHighlightDarkColor(platform::RGB(7, 8, 9));
    tb->setShadowColor(platform::RGB(10, 11, 12));
    tb->setShadowDarkColor(platform::RGB(13, 14, 15));
    tb->setTextColor(platform::RGB(16, 17, 18));
    tb->setTextDisabledColor(platform::RGB(19, 20, 21));
    tb->setHotTracking(true);
    tb->setHotTrackingColor(platform::RGB(22, 23, 24));
    tb->setBoldOnChecked(true);
    tb->setShowSeparators(true);
    tb->setSolidChecked(true);
    tb->setPlaySounds(false);
    tb->setShowToolTips(false);
    tb->setFont(platform::StdFont("Arial", 9.75, true));
    tb->setToolTipFont(platform::StdFont("Tahoma", 8));
    tb->setMousePointer(11);
    // Survives the round trip only because loaded() sets no Align; a bar docked at the top loads
    // it as False.
    tb->setAutoSize(true);
    tb->setBackStyle(0);
    tb->AddButtonEx("First", tbbsButton, picture(0xFF0000FF, 16, 16), "One", 0x00FF00, false, "Caption 1", true, false,
                    0, true);
    // Apart from its style and width this button keeps to defaults, so the bag must hold
    // ButtonWidth2 but no ButtonCaption2.
    tb->AddButtonEx("", tbbsPlaceholder, platform::Picture(), "", 0xFF00FF, true, "", false, true, 37.5f, true);
    tb->AddButtonEx("Third", tbbsSeparator, platform::Picture(), "Three", 0xFF00FF, true, "C3", false, true, 0, false);
    // The three pictures differ in size as well as colour (16x16, 20x18, 8x8), so one loaded into
    // the wrong slot or button is noticed.
    tb->setButtonPictureOver(1, picture(0xFF00FF00, 20, 18));
    tb->setButtonPictureDown(3, picture(0xFFFFFF00, 8, 8));
    tb->setButtonDescription(3, "kept, never drawn");
    tb->setButtonAlwaysShowCaption(1, true);
    tb->setButtonGroupID(1, 12);
    // Negative, to check that the sign is kept. It also makes ButtonGroupID3 the last name in the
    // bag, which the round-trip test expects.
    tb->setButtonGroupID(3, -2);
    tb->Redraw = true;
    tb->setEnabled(false);
}

// The tool-bar-wide values that setEveryProperty gives, in another tool bar.
void ToolbarPersistence::expectEveryProperty(advToolbar& copy)
{
    // Checked against literals rather than against the first bar: if a setter dropped its value,
    // both bars would agree and a comparison between them would still pass.
    EXPECT_EQ(copy.Appearance(), ifcaFlat);
    EXPECT_EQ(copy.BorderStyle(), tbbsInsetButton);
    EXPECT_FALSE(copy.BorderLeft());
    EXPECT_TRUE(copy.DoubleBottomBorder());
    EXPECT_EQ(copy.ButtonGap(), 6);
    EXPECT_EQ(copy.CaptionAlignment(), ifcaCaptionOnBottom);
    EXPECT_EQ(copy.CaptionOptionss(), iftoSelectedLabels);
    EXPECT_FALSE(copy.DisabledText3D());
    EXPECT_FLOAT_EQ(copy.FixedSize(), 42.5f);
    EXPECT_EQ(copy.Style(), tbtsFixed);
    EXPECT_EQ(copy.BackColor(), platform::RGB(1, 2, 3));
    EXPECT_EQ(copy.HighlightColor(), platform::RGB(4, 5, 6));
    EXPECT_EQ(copy.HighlightDarkColor(), platform::RGB(7, 8, 9));
    EXPECT_EQ(copy.ShadowColor(), platform::RGB(10, 11, 12));
    EXPECT_EQ(copy.ShadowDarkColor(), platform::RGB(13, 14, 15));
    EXPECT_EQ(copy.TextColor(), platform::RGB(16, 17, 18));
    EXPECT_EQ(copy.TextDisabledColor(), platform::RGB(19, 20, 21));
    EXPECT_TRUE(copy.HotTracking());
    EXPECT_EQ(copy.HotTrackingColor(), platform::RGB(22, 23, 24));
    EXPECT_TRUE(copy.BoldOnChecked());
    EXPECT_TRUE(copy.ShowSeparators());
    EXPECT_TRUE(copy.SolidChecked());
    EXPECT_FALSE(copy.PlaySounds());
    EXPECT_FALSE(copy.ShowToolTips());
    EXPECT_EQ(copy.Font(), platform::StdFont("Arial", 9.75, true));
    EXPECT_EQ(copy.ToolTipFont(), platform::StdFont("Tahoma", 8));
    EXPECT_EQ(copy.MousePointer(), 11);
    EXPECT_TRUE(copy.AutoSize());
    EXPECT_EQ(copy.BackStyle(), 0);
    EXPECT_FALSE(copy.Enabled());
}

TEST_F(ToolbarPersistence, SavedAndLoadedAgainEqualInEveryButton)
{
    place();
    setEveryProperty();

    const platform::PropertyBag bag = tb->Save();
    EXPECT_TRUE(bag.contains("ButtonCaption1"));
    EXPECT_TRUE(bag.contains("ButtonWidth2"));
    EXPECT_FALSE(bag.contains("ButtonCaption0")) << "per-button keys are numbered from 1";
    EXPECT_FALSE(bag.contains("ButtonCaption2")) << "an empty caption is the default";
    // The names come in the order of writing, so these two checks pin the first and last property
    // that Save() writes; a property added at either end changes them.
    EXPECT_EQ(bag.names().first(), "DisabledText3D");
    EXPECT_EQ(bag.names().last(), "ButtonGroupID3");

    advToolbar& copy = loaded(bag);
    // ASSERT, because the loop reads buttons 1 to 3 and must not run on a shorter bar.
    ASSERT_EQ(copy.ButtonCount(), 3);
    for (int i = 1; i <= 3; ++i)
        expectSameButton(*tb, copy, i);
    expectEveryProperty(copy);
    EXPECT_EQ(copy.Save().names(), bag.names());
}

TEST_F(ToolbarPersistence, ADockedToolbarLoadsWithoutAutoSize)
{
    place();
    tb->setAutoSize(true);
    const platform::PropertyBag bag = tb->Save();
    auto* docked = new advToolbar(window.get());
    // Align has to be set before Load, which is where the stored AutoSize is dropped. loaded()
    // leaves no room for that step, so the bar is built here.
    docked->setAlign(platform::Align::Top);
    docked->Load(bag);
    EXPECT_FALSE(docked->AutoSize());
}

TEST_F(ToolbarPersistence, NothingPaintsWhileLoadingAndTheLoadedSetEnablesTheTimers)
{
    place();
    tb->AddButton();
    platform::PropertyBag bag = tb->Save();
    auto* other = new advToolbar(window.get());
    other->setGeometry(0, 40, 300, 30);
    EXPECT_FALSE(other->Redraw) << "nothing paints before the properties are loaded";
    other->Load(bag);
    EXPECT_TRUE(other->Redraw);
    EXPECT_TRUE(other->tmrCheck->Enabled()) << "a stored True runs the Enabled setter";
    // Load has also laid the button out: the 30-pixel bar less 2 pixels at top and bottom gives
    // 26, and an empty button is as wide as it is high.
    EXPECT_FLOAT_EQ(other->Button(1).ClientWidth, 26);
}

TEST_F(ToolbarPersistence, TheMainWindowsNineButtonsComeFromItsStoredSet)
{
    // At 15 twips to the pixel, 11910 / 15 = 794 and 375 / 15 = 25.
    place(794, 25); // 11910 x 375 twips
    tb->Load(tbrFunctionProperties());
    ASSERT_EQ(tb->ButtonCount(), 9);
    const char* keys[] = {"Main Menu", "", "Workstation", "Point of Sales", "Membership", "Report",
                          "Setting",   "", "Close"};
    // The blanks around the captions are part of the stored text, so a load that trimmed them
    // would fail.
    const char* captions[] = {"Main Menu  ", "", " Workstation  ", "Point of Sales  ", "Membership  ", "Report  ",
                              "Setting  ",   "", "Close  "};
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tb->ButtonKey(i), keys[i - 1]);
        EXPECT_EQ(tb->ButtonCaption(i), captions[i - 1]);
        EXPECT_TRUE(tb->ButtonEnabled(i));
    }
    EXPECT_FALSE(tb->ButtonVisible(1)) << "never shown";
    EXPECT_EQ(tb->ButtonStyle(2), tbbsPlaceholder);
    // In pixels, while ButtonClientLeft below gives twips. The hidden first button takes no room,
    // so button 3 starts at 2 + 120 + the gap of 20 = 142 pixels, or 2130 twips.
    EXPECT_FLOAT_EQ(tb->ButtonPlaceholderWidth(2), 120);
    EXPECT_FLOAT_EQ(tb->ButtonPlaceholderWidth(8), 58);
    EXPECT_EQ(tb->ButtonStyle(9), tbbsButton);
    EXPECT_EQ(tb->BackColor(), platform::RGB(0, 0, 0));
    EXPECT_EQ(tb->TextColor(), platform::RGB(192, 192, 192));
    EXPECT_TRUE(tb->HotTracking());
    EXPECT_EQ(tb->HotTrackingColor(), platform::RGB(255, 255, 255));
    EXPECT_EQ(tb->Font(), platform::StdFont("Arial", 8.25));
    EXPECT_EQ(tb->ButtonGap(), 20);
    EXPECT_FALSE(tb->ShowToolTips());
    // The stored key is "Close", so the lookup ignores case.
    EXPECT_EQ(tb->KeyToIndex("close"), 9);

    // The main window acts on the key of the clicked button and disables menus by index.
    QStringList keysClicked;
    QObject::connect(tb, &advToolbar::ButtonClick, [&](qint16, const QString& key) { keysClicked << key; });
    click(centre(3));
    click(centre(9));
    EXPECT_EQ(keysClicked, QStringList({"Workstation", "Close"}));
    tb->setButtonEnabled(4, false);
    click(centre(4));
    // Still the two earlier clicks: a disabled button raises no ButtonClick.
    EXPECT_EQ(keysClicked.size(), 2);
    // The spacers place the menus over the data area (2130 twips) and keep the tray button's place
    // (10560 to 10935 twips) free before "Close".
    EXPECT_FLOAT_EQ(tb->ButtonClientLeft(3), 2130);
    // Spacer and gap take 58 + 20 = 78 pixels, or 1170 twips, so "Close" clears 10935 only if the
    // spacer starts at 9765 or later; this line sets the upper limit.
    EXPECT_LE(tb->ButtonClientLeft(8), 10560);
    EXPECT_GE(tb->ButtonClientLeft(9), 10935);
}
