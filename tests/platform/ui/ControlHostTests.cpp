// The host services of owner-drawn controls and the stored property sets.
#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyBag.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {
// A control with two stored properties, as the owner-drawn controls keep theirs.
class ctlSample : public UserControl {
public:
    using UserControl::UserControl;
    QString caption = "Sample";
    OleColor back = 0x808080;
    QStringList events;

    // Each call signals a change, even when the caption stays the same.
    void setCaption(const QString& c)
    {
        caption = c;
        PropertyChanged("Caption");
    }

protected:
    void UserControl_InitProperties() override { setCaption("New"); }
    // Assigns the field directly and not through setCaption(), so loading does not count as a
    // change. The defaults must match those in UserControl_WriteProperties: a value at its default
    // is not stored, so another default here would change it on loading.
    void UserControl_ReadProperties(const PropertyBag& bag) override
    {
        caption = bag.ReadProperty("Caption", "Sample").toString();
        back = OleColor(bag.ReadProperty("BackColor", qint32(0x808080)).toLong());
    }
    void UserControl_WriteProperties(PropertyBag& bag) override
    {
        bag.WriteProperty("Caption", caption, Variant("Sample"));
        bag.WriteProperty("BackColor", qint32(back), Variant(qint32(0x808080)));
    }
    // The handlers from here on only log, so a test can check which input arrived and with what
    // arguments.
    void UserControl_GotFocus() override { events << "GotFocus"; }
    void UserControl_LostFocus() override { events << "LostFocus"; }
    void UserControl_Click() override { events << "Click"; }
    void UserControl_MouseDown(int button, int, double x, double y) override
    {
        events << QString("MouseDown %1 %2 %3").arg(button).arg(x).arg(y);
    }
    void UserControl_KeyPress(int& keyAscii) override { events << QString("KeyPress %1").arg(keyAscii); }
};
} // namespace

TEST(PropertyBag, DefaultsAreNotWrittenAndMissingReadsAsDefault)
{
    PropertyBag bag;
    bag.WriteProperty("Caption", "advCommand", Variant("advCommand"));
    bag.WriteProperty("PlaySound", false, Variant(true));
    bag.WriteProperty("Alignment", qint16(2), Variant(qint16(0)));
    // Without a default to compare with, even an empty value is stored.
    bag.WriteProperty("Tag", "");
    // The names come back in the order of writing, and Caption is absent because it equals its
    // default.
    EXPECT_EQ(bag.names(), QStringList({"PlaySound", "Alignment", "Tag"}));
    // Nothing is stored under this name, so the default passed in comes back. The next read finds
    // PlaySound in spite of its lower case.
    EXPECT_EQ(bag.ReadProperty("caption", "advCommand").toString(), "advCommand");
    EXPECT_FALSE(bag.ReadProperty("playsound", true).toBool());
    bag.WriteProperty("PlaySound", true, Variant(true)); // back at its default: no longer stored
    EXPECT_FALSE(bag.contains("PlaySound"));

    const StdFont arial("Arial", 8.25);
    bag.WriteFont("Font", arial, arial);
    EXPECT_FALSE(bag.contains("Font"));
    bag.WriteFont("Font", StdFont("Arial", 10, true), arial);
    EXPECT_TRUE(bag.ReadFont("Font", arial).Bold);
    EXPECT_TRUE(bag.ReadPicture("MaskPicture").isNone());
}

TEST(UserControl, StoredSetsAndChangeNotices)
{
    ctlSample fresh;
    // Connected before InitNew(), which sends the one notice through setCaption().
    QSignalSpy changed(&fresh, &UserControl::propertyChanged);
    fresh.InitNew();
    EXPECT_EQ(fresh.caption, "New");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(fresh.changedProperties(), QStringList({"Caption"}));
    const PropertyBag saved = fresh.Save();
    // BackColor still has its default and is left out.
    EXPECT_EQ(saved.names(), QStringList({"Caption"}));

    ctlSample loaded;
    loaded.Load(saved);
    // New comes from the bag; the field's own initial value is Sample.
    EXPECT_EQ(loaded.caption, "New");
    EXPECT_EQ(loaded.back, 0x808080u);
    EXPECT_TRUE(loaded.changedProperties().isEmpty()); // reading signals nothing
}

TEST(UserControl, HostServices)
{
    Form form;
    form.setFont(StdFont("Arial", 9));
    form.resize(300, 200);
    form.Show();
    // The form is the Qt parent and so owns the control.
    auto* ctl = new ctlSample(&form);
    ctl->resize(40, 30);
    EXPECT_EQ(ctl->AmbientFont().Name, "Arial");
    EXPECT_TRUE(ctl->UserMode());
    ctl->setToolTipText("Close");
    EXPECT_EQ(ctl->toolTip(), "Close");
    ctl->setAlign(Align::Bottom);
    // Aligned to the bottom, the control takes the form's width and keeps its height: 200 - 30
    // gives the top at 170. After the resize below it is 250 - 30 = 220, without another call to
    // setAlign().
    EXPECT_EQ(ctl->geometry(), QRect(0, 170, 300, 30));
    form.resize(400, 250);
    EXPECT_EQ(ctl->geometry(), QRect(0, 220, 400, 30));
    ctl->setAlign(Align::None);

    ctl->setFocus();
    // The click at pixel (2, 3) arrives as 30 and 45, at 15 twips to the pixel; the left button is
    // 1.
    QTest::mouseClick(ctl, Qt::LeftButton, Qt::NoModifier, QPoint(2, 3));
    QTest::keyClick(ctl, Qt::Key_A);
    EXPECT_TRUE(ctl->events.contains("MouseDown 1 30 45")); // twips
    EXPECT_TRUE(ctl->events.contains("Click"));
    EXPECT_TRUE(ctl->events.contains(QString("KeyPress %1").arg(int('a'))));
    ctl->setEnabled(false);
    // The log still holds the earlier click, which would spoil the check below.
    ctl->events.clear();
    QTest::mouseClick(ctl, Qt::LeftButton);
    EXPECT_FALSE(ctl->events.contains("Click")); // a disabled control gets no input
    form.Unload();
}

TEST(SurfaceWidget, PaintsOnRequestUnlessDrawingPersists)
{
    PictureBox pic;
    pic.resize(20, 20);
    int requests = 0;
    QObject::connect(&pic, &SurfaceWidget::paintRequested, [&] {
        ++requests;
        pic.surface().BoxFilled(0, 0, 150, 150, RGB(255, 0, 0));
    });
    // grab() paints the widget, which sends the request, and the handler's red box covers the
    // pixel tested.
    EXPECT_EQ(pic.grab().toImage().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(requests, 1);
    // From here on the surface keeps what was drawn, so the second grab() sends no request and the
    // count stays at 1.
    pic.surface().setAutoRedraw(true);
    pic.grab();
    EXPECT_EQ(requests, 1); // persistent drawing is shown as it stands
}
