// The address box and the window-shaping control of the server's control set.
#undef CAFE_CLIENT_BUILD
#include "controls/CtlTransParent.h"
#include "controls/advAddress.h"

#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Twips.h"
#include "tests/controls/ControlChecks.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

using controls::server_build::advAddress;
using controls::server_build::CtlTransParent;
using namespace platform;
using namespace controls_test;

TEST(ServerAddress, ComposesTheEnteredAddress)
{
    advAddress box;
    // At 15 twips a pixel, 4605 / 15 = 307 and 2415 / 15 = 161.
    EXPECT_EQ(box.size(), QSize(307, 161)); // 4605 x 2415 twips
    EXPECT_EQ(box.cmdOK->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(box.cmdOK->Alignment(), 2);
    EXPECT_EQ(box.cmdOK->BackColor(), 0xCEDBDEu);
    EXPECT_EQ(box.txtPoscode->width(), twipsToPixels(1230));

    box.txtStreet->setText(QStringLiteral("Ana Weber"));
    box.txtArea->setText(QStringLiteral("12 Mill Lane"));
    box.txtCity->setText(QStringLiteral("Tallbridge"));
    box.txtPoscode->setText(QStringLiteral("40210"));
    box.txtState->setText(QStringLiteral("North"));
    box.txtCountry->setText(QStringLiteral("Marlland"));
    // Six fields make five lines: postcode and city share one, with the postcode first although it
    // is entered after the city.
    EXPECT_EQ(box.AddressText(), QStringLiteral("Ana Weber\r\n12 Mill Lane\r\n40210 Tallbridge\r\nNorth\r\nMarlland"));

    box.txtArea->clear();
    box.txtPoscode->clear();
    // Blanks only count as empty, so the country loses its line just as the cleared area does.
    // Without a postcode the city stands alone, with no blank before it.
    box.txtCountry->setText(QStringLiteral("  "));
    EXPECT_EQ(box.AddressText(), QStringLiteral("Ana Weber\r\nTallbridge\r\nNorth"));
}

namespace {
constexpr OleColor Mask = SysColor::ButtonFace;

// 100 x 50 pixels in the mask colour with a filled 40 x 20 block at (30, 15).
Picture maskPicture()
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(toQRgb(Mask));
    QPainter(&image).fillRect(QRect(30, 15, 40, 20), QColor(200, 0, 0));
    return Picture::fromImage(image);
}
} // namespace

TEST(ServerWindowShape, WindowTakesThePictureShape)
{
    Form form;
    form.resize(400, 300);
    // The form is the Qt parent and deletes the control, so the test does not.
    auto* shaper = new CtlTransParent(&form);
    shaper->move(50, 40);
    shaper->setMaskPicture(maskPicture());
    // The form shrinks from 400 x 300 to the picture's size, and the control leaves (50, 40) to
    // cover it from the corner.
    EXPECT_EQ(form.size(), QSize(100, 50));
    EXPECT_EQ(shaper->geometry(), QRect(0, 0, 100, 50));
    EXPECT_EQ(form.mask(), QRegion(30, 15, 40, 20)); // only the picture's non-mask pixels remain
    // Only the assigned property is noted as changed; the moving and resizing that follow from it
    // are not.
    EXPECT_EQ(shaper->changedProperties(), QStringList({"MaskPicture"}));

    // Every call gives a region of its own.
    QRegion first = shaper->hRgn();
    // Enlarges the caller's copy; if the region were shared, the next hRgn() would include the
    // extra 5 x 5 corner.
    first += QRect(0, 0, 5, 5);
    EXPECT_EQ(shaper->hRgn(), QRegion(30, 15, 40, 20));

    shaper->setMaskPicture(Picture()); // no image: a plain rectangle again
    // In Qt an empty mask means that the widget is not clipped at all.
    EXPECT_TRUE(form.mask().isEmpty());
}

TEST(ServerWindowShape, StoredSetAndAMissingContainer)
{
    CtlTransParent fresh;
    EXPECT_TRUE(fresh.Save().isEmpty());

    testing_support::ScriptedPrompts prompts;
    // The control has no parent here, so setting the colour brings up one message instead of
    // shaping anything.
    fresh.setMaskColor(0xFFFFFF); // placed on nothing: the container cannot be shaped
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().at(0).prompt, QStringLiteral("The Container not support the methods"));

    Form form;
    auto* shaper = new CtlTransParent(&form);
    // Set to the value it has by default, so it is missing from the stored names below: only
    // values that differ from the default are saved.
    shaper->setMaskColor(Mask);
    shaper->setMaskPicture(maskPicture());
    shaper->setMousePointer(2);
    const PropertyBag saved = shaper->Save();
    EXPECT_EQ(saved.names(), QStringList({"MaskPicture", "MousePointer"}));

    Form other;
    other.resize(400, 300);
    auto* loaded = new CtlTransParent(&other);
    // Loading alone has to resize and shape the new window; no setter is called on this control.
    loaded->Load(saved);
    EXPECT_EQ(other.size(), QSize(100, 50));
    EXPECT_EQ(other.mask(), QRegion(30, 15, 40, 20));
    EXPECT_EQ(loaded->MousePointer(), 2);
    // Stored pointer number 2 has to arrive as a real cursor, the cross, and not just as a number.
    EXPECT_EQ(loaded->cursor().shape(), Qt::CrossCursor);
}
