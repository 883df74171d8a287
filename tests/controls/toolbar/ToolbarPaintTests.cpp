// One tool bar button painted in every state, look, orientation and caption placement, checked by sampling the
// pixels of the control's surface.
#include "ToolbarFixture.h"

#include <QPainter>

using namespace toolbar_tests;

namespace {
constexpr OleColor Back = platform::RGB(200, 200, 200);
constexpr OleColor Light = platform::RGB(255, 255, 255);
constexpr OleColor LightDark = platform::RGB(0, 255, 255);
constexpr OleColor Shadow = platform::RGB(0, 0, 128);
constexpr OleColor ShadowDark = platform::RGB(0, 0, 0);
constexpr OleColor Text = platform::RGB(255, 0, 0);
constexpr OleColor TextDisabled = platform::RGB(0, 160, 0);
constexpr OleColor Hot = platform::RGB(0, 0, 255);
constexpr OleColor Mask = platform::RGB(255, 0, 255);

bool near(QRgb p, OleColor colour)
{
    const QRgb c = rgb(colour);
    return std::abs(qRed(p) - qRed(c)) < 60 && std::abs(qGreen(p) - qGreen(c)) < 60 &&
           std::abs(qBlue(p) - qBlue(c)) < 60;
}

class ToolbarPaint : public ToolbarTest {
protected:
    // One button with the caption "WWW" on a bar of distinct colours.
    advToolbar& bar(int width = 300, int height = 30, const QString& caption = "WWW")
    {
        place(width, height);
        tb->Redraw = false;
        tb->setBackColor(Back);
        tb->setHighlightColor(Light);
        tb->setHighlightDarkColor(LightDark);
        tb->setShadowColor(Shadow);
        tb->setShadowDarkColor(ShadowDark);
        tb->setTextColor(Text);
        tb->setTextDisabledColor(TextDisabled);
        tb->setHotTrackingColor(Hot);
        tb->setFont(platform::StdFont("Arial", 12, true));
        tb->AddButtonEx("Go", tbbsButton, platform::Picture(), QString(), Mask, true, caption, false, true, 0, true);
        tb->Redraw = true;
        desktop.under = nullptr; // the mouse elsewhere unless a test moves it here
        tb->Refresh();
        return *tb;
    }
    QRect rect(int index = 1)
    {
        const clsTbrButton& b = tb->Button(index);
        return QRect(int(b.ClientLeft), int(b.ClientTop), int(b.ClientWidth), int(b.ClientHeight));
    }
    // The part of a button's rectangle on the surface; inside leaves out the two border rows on every side.
    QRect area(int index, bool inside)
    {
        const QRect r = inside ? rect(index).adjusted(2, 2, -2, -2) : rect(index);
        return r.intersected(tb->surface().image().rect());
    }
    // The bounding box of the pixels near a colour inside the button's border.
    QRect ink(OleColor colour, int index = 1)
    {
        const QRect r = area(index, true);
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (near(pixel(x, y), colour)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
    int inkCount(OleColor colour, int index = 1)
    {
        const QRect r = area(index, true);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += near(pixel(x, y), colour);
        return n;
    }
    int countExact(OleColor colour, int index = 1, bool inside = false)
    {
        const QRect r = area(index, inside);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pixel(x, y) == rgb(colour);
        return n;
    }
    void expectRaised(const QRect& r)
    {
        EXPECT_EQ(pixel(r.left(), r.top()), rgb(Light));
        EXPECT_EQ(pixel(r.right(), r.bottom()), rgb(ShadowDark));
        EXPECT_EQ(pixel(r.left() + 1, r.top() + 1), rgb(LightDark));
        EXPECT_EQ(pixel(r.right() - 1, r.bottom() - 1), rgb(Shadow));
    }
    void expectLowered(const QRect& r)
    {
        EXPECT_EQ(pixel(r.left(), r.top()), rgb(ShadowDark));
        EXPECT_EQ(pixel(r.right(), r.bottom()), rgb(Light));
        EXPECT_EQ(pixel(r.left() + 1, r.top() + 1), rgb(Shadow));
        EXPECT_EQ(pixel(r.right() - 1, r.bottom() - 1), rgb(LightDark));
    }
    // Moves the mouse onto the button so that the control takes it as the button under the mouse.
    void hover(int index = 1)
    {
        desktop.under = tb;
        move(centre(index));
    }
    static platform::Picture square(QRgb colour, int size = 16)
    {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(0xFFFF00FF);
        QPainter(&image).fillRect(2, 2, size - 4, size - 4, QColor::fromRgb(colour));
        return platform::Picture::fromImage(image);
    }
};
} // namespace

TEST_F(ToolbarPaint, StandardButtonRaisedLoweredCheckedAndPressed)
{
    bar();
    const QRect r = rect();
    EXPECT_EQ(r, QRect(2, 2, r.width(), 26));
    expectRaised(r);
    EXPECT_EQ(pixel(r.left() + 2, r.top() + 2), rgb(Back));
    const QRect plain = ink(Text);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(countExact(Light, 1), r.width() - 1 + r.height() - 2) << "only the outer top and left edges";

    tb->RefreshButton(1, true);
    expectLowered(r);
    EXPECT_EQ(ink(Text), plain) << "lowered without the mouse held: no press offset";

    // Checked, the mouse elsewhere: lowered, a one-pixel checkerboard of the light colour and the back colour,
    // the caption one pixel lower right.
    tb->setButtonChecked(1, true);
    expectLowered(r);
    EXPECT_EQ(pixel(r.left() + 2, r.top() + 2), rgb(Light));
    EXPECT_EQ(pixel(r.left() + 3, r.top() + 2), rgb(Back));
    EXPECT_EQ(pixel(r.left() + 3, r.top() + 3), rgb(Light));
    EXPECT_EQ(ink(Text), plain.translated(1, 1));

    // Checked under the mouse: the plain back colour, still lowered; pressed there, two pixels down.
    hover();
    tb->RefreshButton(1);
    expectLowered(r);
    EXPECT_EQ(pixel(r.left() + 2, r.top() + 2), rgb(Back));
    EXPECT_EQ(pixel(r.left() + 3, r.top() + 2), rgb(Back));
    press(centre(1));
    EXPECT_TRUE(tb->MouseIsDown());
    // Two pixels right; the caption's box also grows by the offset, so its centre sinks by three.
    EXPECT_EQ(ink(Text), plain.translated(2, 3));
}

TEST_F(ToolbarPaint, CaptionColoursFollowTheState)
{
    bar();
    const QRect plain = ink(Text);
    tb->setHotTracking(true);
    hover();
    EXPECT_FALSE(ink(Hot).isNull()) << "hot-tracked caption";
    EXPECT_TRUE(ink(Text).isNull());

    desktop.under = nullptr;
    tb->setButtonEnabled(1, false);
    // Embossed: the highlight copy one pixel right and down, then the shadow copy in place.
    EXPECT_TRUE(ink(Text).isNull());
    EXPECT_EQ(ink(Shadow), plain);
    EXPECT_GT(countExact(Light, 1, true), 0);
    tb->setDisabledText3D(false);
    EXPECT_EQ(ink(TextDisabled), plain);
    EXPECT_TRUE(ink(Shadow).isNull());

    // The whole tool bar off disables the caption as well.
    tb->setButtonEnabled(1, true);
    tb->setEnabled(false);
    EXPECT_EQ(ink(TextDisabled), plain);
    tb->setEnabled(true);
    EXPECT_EQ(ink(Text), plain);

    // Bold captions for checked buttons.
    tb->setFont(platform::StdFont("Arial", 12));
    const int regular = inkCount(Text);
    tb->setBoldOnChecked(true);
    tb->setButtonChecked(1, true);
    EXPECT_GT(inkCount(Text), regular + 10);
}

TEST_F(ToolbarPaint, FlatButtonsShowTheirBorderOnlyWhenHotOrAtDesignTime)
{
    bar();
    tb->setAppearance(ifcaFlat);
    const QRect r = rect();
    EXPECT_EQ(pixel(r.left(), r.top()), rgb(Back)) << "laid out at run time: no border";
    EXPECT_EQ(pixel(r.right(), r.bottom()), rgb(Back));

    hover();
    EXPECT_EQ(tb->HotButton(), 1);
    EXPECT_EQ(pixel(r.left(), r.top()), rgb(Light));
    EXPECT_EQ(pixel(r.right(), r.bottom()), rgb(Shadow));
    EXPECT_EQ(pixel(r.left() + 1, r.top() + 1), rgb(Back)) << "a single box";

    move(QPoint(r.right() + 20, 10)); // off the button: reset without border
    EXPECT_EQ(tb->HotButton(), 0);
    EXPECT_EQ(pixel(r.left(), r.top()), rgb(Back));

    tb->setUserMode(false);
    tb->Refresh();
    EXPECT_EQ(pixel(r.left(), r.top()), rgb(Light)) << "design time shows the raised border";
    tb->setUserMode(true);

    tb->setButtonChecked(1, true);
    EXPECT_EQ(pixel(r.left(), r.top()), rgb(Shadow));
    EXPECT_EQ(pixel(r.right(), r.bottom()), rgb(Light));
    tb->setSolidChecked(true);
    EXPECT_EQ(pixel(r.left(), r.top()), rgb(ShadowDark));
    EXPECT_EQ(pixel(r.left() + 1, r.top() + 1), rgb(Shadow));
    EXPECT_EQ(pixel(r.right() - 1, r.bottom() - 1), rgb(LightDark));
}

TEST_F(ToolbarPaint, SeparatorsAndPlaceholders)
{
    bar(300, 30, QString());
    tb->AddButtonEx("", tbbsSeparator, platform::Picture(), QString(), Mask, true, QString(), false, true, 0, true);
    tb->AddButtonEx("", tbbsPlaceholder, platform::Picture(), QString(), Mask, true, QString(), false, true, 20, true);
    const QRect sep = rect(2);
    const QRect holder = rect(3);
    EXPECT_EQ(sep.width(), 6);
    EXPECT_EQ(holder.width(), 20);
    // Standard look: a separator shows only the background; a placeholder never has a border.
    EXPECT_EQ(countExact(Back, 2), 6 * 26);
    EXPECT_EQ(countExact(Back, 3), 20 * 26);

    tb->setAppearance(ifcaFlat);
    EXPECT_EQ(pixel(sep.left() + 2, sep.top()), rgb(Shadow));
    EXPECT_EQ(pixel(sep.left() + 3, sep.bottom()), rgb(Light));
    EXPECT_EQ(pixel(sep.left() + 1, sep.top() + 5), rgb(Back));
    EXPECT_EQ(countExact(Back, 3), 20 * 26);
    tb->setButtonChecked(3, true);
    EXPECT_EQ(countExact(Shadow, 3) + countExact(ShadowDark, 3), 0) << "a checked placeholder has no border";
}

TEST_F(ToolbarPaint, PicturesAndCaptionsInEveryPlacement)
{
    bar(300, 60);
    tb->setButtonPicture(1, square(0xFF0000FF));
    struct Case {
        qint32 alignment;
        std::function<void(const QRect& pic, const QRect& text)> check;
    };
    const Case cases[] = {
        {ifcaCaptionOnRight, [](const QRect& p, const QRect& t) { EXPECT_GT(t.left(), p.right()); }},
        {ifcaCaptionOnLeft, [](const QRect& p, const QRect& t) { EXPECT_LT(t.right(), p.left()); }},
        {ifcaCaptionOnTop, [](const QRect& p, const QRect& t) { EXPECT_LT(t.bottom(), p.top()); }},
        {ifcaCaptionOnBottom, [](const QRect& p, const QRect& t) { EXPECT_GT(t.top(), p.bottom()); }},
    };
    for (const Case& c : cases) {
        tb->setCaptionAlignment(c.alignment);
        const QRect r = rect();
        const QRect pic = ink(Hot);
        const QRect text = ink(Text);
        ASSERT_EQ(pic.size(), QSize(12, 12)) << "the mask colour is left out; alignment " << c.alignment;
        ASSERT_FALSE(text.isNull());
        c.check(pic, text);
        // The picture's corner against the Part's placement (inset 2 on every side, the picture's own 2-pixel
        // magenta margin).
        switch (c.alignment) {
        case ifcaCaptionOnRight:
            EXPECT_EQ(pic.left() - 2, r.left() + 2 + 4);
            break;
        case ifcaCaptionOnLeft:
            EXPECT_EQ(pic.left() - 2, r.left() + r.width() - (2 + 2 + 16));
            break;
        case ifcaCaptionOnTop:
            EXPECT_EQ(pic.top() - 2, r.top() + r.height() - (2 + 2 + 16));
            break;
        case ifcaCaptionOnBottom:
            EXPECT_EQ(pic.top() - 2, r.top() + 2 + 2);
            break;
        }
    }

    // No labels: no caption, but the picture still stands where the alignment puts it.
    tb->setCaptionAlignment(ifcaCaptionOnRight);
    tb->setCaptionOptionss(iftoNoLabels);
    EXPECT_TRUE(ink(Text).isNull());
    EXPECT_EQ(ink(Hot).left() - 2, rect().left() + 6);
    EXPECT_EQ(rect().width(), 56) << "no caption space either";
    tb->setCaptionOptionss(iftoSelectedLabels);
    EXPECT_TRUE(ink(Text).isNull());
    tb->setButtonAlwaysShowCaption(1, true);
    EXPECT_FALSE(ink(Text).isNull());

    // With the caption on the right and no picture, the caption starts after the inset and the gap.
    tb->setButtonPicture(1, platform::Picture());
    EXPECT_GE(ink(Text).left(), rect().left() + 7);
}

TEST_F(ToolbarPaint, PictureStatesTransparentPlainOverDownAndDisabled)
{
    bar(300, 30, QString());
    tb->setButtonPicture(1, square(0xFF0000FF));
    const QRect r = rect();
    const QPoint corner(r.left() + (r.width() - 16) / 2, r.top() + (r.height() - 16) / 2); // centred, no caption
    EXPECT_EQ(pixel(corner.x(), corner.y()), rgb(Back)) << "mask colour transparent";
    EXPECT_EQ(pixel(corner.x() + 2, corner.y() + 2), rgb(Hot));
    tb->setButtonUseMaskColor(1, false);
    EXPECT_EQ(pixel(corner.x(), corner.y()), rgb(Mask));
    tb->setButtonUseMaskColor(1, true);

    tb->setButtonPictureOver(1, square(0xFF00FF00));
    tb->setButtonPictureDown(1, square(0xFFFFFF00));
    EXPECT_EQ(pixel(corner.x() + 2, corner.y() + 2), rgb(Hot)) << "the over picture needs the mouse";
    hover();
    EXPECT_EQ(pixel(corner.x() + 2, corner.y() + 2), rgb(platform::RGB(0, 255, 0)));
    tb->setButtonChecked(1, true); // the down picture wins, one pixel lower right
    EXPECT_EQ(pixel(corner.x() + 3, corner.y() + 3), rgb(platform::RGB(255, 255, 0)));

    // Disabled: embossed whatever UseMaskColor says; the blue square is dark, so it is drawn in the shadow
    // colour with a highlight copy below right.
    desktop.under = nullptr;
    tb->setButtonChecked(1, false);
    tb->setButtonPictureOver(1, platform::Picture());
    tb->setButtonPictureDown(1, platform::Picture());
    tb->setButtonUseMaskColor(1, false);
    tb->setButtonEnabled(1, false);
    EXPECT_EQ(pixel(corner.x() + 2, corner.y() + 2), rgb(platform::SysColor::ButtonShadow));
    EXPECT_EQ(pixel(corner.x() + 14, corner.y() + 14), rgb(platform::SysColor::Highlight3D));
    EXPECT_EQ(pixel(corner.x(), corner.y()), rgb(Back));
}

TEST_F(ToolbarPaint, VerticalBarsTurnTheirCaptions)
{
    bar(40, 300);
    const QRect r = rect();
    EXPECT_EQ(r.width(), 36);
    EXPECT_GT(r.height(), 36) << "the caption runs along the bar";
    expectRaised(r);
    const QRect text = ink(Text);
    ASSERT_FALSE(text.isNull());
    EXPECT_GT(text.height(), 2 * text.width()) << "the caption runs upwards";

    // Separators of a column are horizontal lines.
    tb->setAppearance(ifcaFlat);
    tb->AddButtonEx("", tbbsSeparator, platform::Picture(), QString(), Mask, true, QString(), false, true, 0, true);
    const QRect sep = rect(2);
    EXPECT_EQ(sep.height(), 6);
    EXPECT_EQ(pixel(sep.left() + 5, sep.top() + 2), rgb(Shadow));
    EXPECT_EQ(pixel(sep.left() + 5, sep.top() + 3), rgb(Light));
}

TEST_F(ToolbarPaint, ASquareBarLaysOutInARowButTurnsItsCaptions)
{
    bar(60, 60);
    tb->setButtonPicture(1, square(0xFF0000FF));
    const QRect text = ink(Text);
    ASSERT_FALSE(text.isNull());
    EXPECT_GT(text.height(), text.width());
    EXPECT_FLOAT_EQ(tb->Button(1).ClientHeight, 56) << "the layout is a row";
}

TEST_F(ToolbarPaint, NothingIsPaintedWithoutRedrawOrForAnInvisibleButton)
{
    bar();
    const QImage before = tb->surface().image();
    tb->Redraw = false;
    tb->setButtonChecked(1, true);
    tb->Refresh();
    EXPECT_EQ(tb->surface().image(), before);
    tb->Redraw = true;
    tb->Button(1).Visible = false;
    tb->RefreshButton(1);
    EXPECT_EQ(tb->surface().image(), before);
}
