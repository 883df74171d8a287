// The screen of a locked workstation changes its size, by the virtual display's own means (its RandR extension,
// as a display settings tool changes a resolution), on the bare display and under openbox: the lock screen covers
// the new screen and holds, its status panel and arrow stand at the new right edge, its corner label at the new
// corner and its side banner down the whole height, and the administrator and chat panels open whole on the
// screen. Shrunk and grown back. Pictures go to <build>/screenshots/e2e-lock-*-size-*.png.
#include "tests/e2e/lock/LockDesk.h"

#include <QImage>

#include <cstring>
#include <dlfcn.h>

namespace {

using namespace lock_e2e;

// The few calls of the X resize-and-rotate library that change a screen's size; it is loaded at run time, as the
// toolkit has it installed, without its development files.
namespace xrandr {
using Output = XID;
using Crtc = XID;
using Mode = XID;
struct ModeInfo {
    Mode id;
    unsigned int width, height;
    unsigned long dotClock;
    unsigned int hSyncStart, hSyncEnd, hTotal, hSkew, vSyncStart, vSyncEnd, vTotal;
    char* name;
    unsigned int nameLength;
    unsigned long modeFlags;
};
struct ScreenResources {
    Time timestamp, configTimestamp;
    int ncrtc;
    Crtc* crtcs;
    int noutput;
    Output* outputs;
    int nmode;
    ModeInfo* modes;
};
constexpr unsigned short Rotate0 = 1;
} // namespace xrandr

// Sizes the display's screen as a display settings tool does: a mode of the size for its output (made when it
// has none), the output switched off, the screen sized, the output on again in that mode.
bool resizeDisplay(Display* d, QSize size)
{
    void* library = dlopen("libXrandr.so.2", RTLD_NOW);
    if (!library)
        return false;
    auto resources =
        reinterpret_cast<xrandr::ScreenResources* (*)(Display*, Window)>(dlsym(library, "XRRGetScreenResources"));
    auto freeResources = reinterpret_cast<void (*)(xrandr::ScreenResources*)>(dlsym(library, "XRRFreeScreenResources"));
    auto createMode =
        reinterpret_cast<xrandr::Mode (*)(Display*, Window, xrandr::ModeInfo*)>(dlsym(library, "XRRCreateMode"));
    auto addMode =
        reinterpret_cast<void (*)(Display*, xrandr::Output, xrandr::Mode)>(dlsym(library, "XRRAddOutputMode"));
    auto setCrtc =
        reinterpret_cast<int (*)(Display*, xrandr::ScreenResources*, xrandr::Crtc, Time, int, int, xrandr::Mode,
                                 unsigned short, xrandr::Output*, int)>(dlsym(library, "XRRSetCrtcConfig"));
    auto setSize = reinterpret_cast<void (*)(Display*, Window, int, int, int, int)>(dlsym(library, "XRRSetScreenSize"));
    if (!resources || !freeResources || !createMode || !addMode || !setCrtc || !setSize)
        return false;
    const Window root = DefaultRootWindow(d);
    xrandr::ScreenResources* r = resources(d, root);
    if (!r || r->ncrtc < 1 || r->noutput < 1)
        return false;
    xrandr::Mode mode = 0;
    for (int i = 0; i < r->nmode; ++i)
        if (r->modes[i].width == unsigned(size.width()) && r->modes[i].height == unsigned(size.height()))
            mode = r->modes[i].id;
    if (!mode) {
        QByteArray name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toLatin1();
        xrandr::ModeInfo info;
        std::memset(&info, 0, sizeof info);
        info.width = info.hTotal = unsigned(size.width());
        info.height = info.vTotal = unsigned(size.height());
        info.dotClock = 60ul * unsigned(size.width()) * unsigned(size.height());
        info.name = name.data();
        info.nameLength = unsigned(name.size());
        mode = createMode(d, root, &info);
        addMode(d, r->outputs[0], mode);
    }
    const bool off = setCrtc(d, r, r->crtcs[0], CurrentTime, 0, 0, 0, xrandr::Rotate0, nullptr, 0) == 0;
    // Millimetres at 96 dots to the inch.
    setSize(d, root, size.width(), size.height(), size.width() * 254 / 960, size.height() * 254 / 960);
    const bool on = setCrtc(d, r, r->crtcs[0], CurrentTime, 0, 0, mode, xrandr::Rotate0, r->outputs, 1) == 0;
    freeResources(r);
    XSync(d, False);
    return off && on;
}

bool near(const QColor& c, const QColor& wanted)
{
    return qAbs(c.red() - wanted.red()) < 12 && qAbs(c.green() - wanted.green()) < 12 &&
           qAbs(c.blue() - wanted.blue()) < 12;
}

const QColor PanelBlue(20, 60, 112);    // the status panel and the corner label (&H703C14)
const QColor AdminWhite(247, 247, 239); // the administrator panel (&HEFF7F7)

class LockScreenSize : public LockDesk {
public:
    // The lock screen laid out for the screen it covers: the status panel 200 twips from the right edge, the
    // corner label in the bottom right corner, the side banner down to the bottom with its caption.
    void expectLaidOut(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        const int w = screenSize.width(), h = screenSize.height();
        const int panelRight = w - 200 / 15 - 1; // the status panel's last column
        QImage screen;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = x.capture();
                return screen.size() == screenSize && near(screen.pixelColor(panelRight - 4, 20), PanelBlue) &&
                       near(screen.pixelColor(panelRight - 168, 20), PanelBlue) &&
                       near(screen.pixelColor(w - 3, h - 3), PanelBlue) && screen.pixelColor(w - 1, h - 1) == Qt::white;
            },
            Wait))
            << "the status panel or the corner label is not at the screen's edge";
        // The banner's gradient runs from its blue at the top to black at the bottom of this screen.
        EXPECT_TRUE(near(screen.pixelColor(2, 1), PanelBlue));
        EXPECT_LT(qGray(screen.pixel(2, h - 2)), 16);
        EXPECT_TRUE(screen.save(testing_support::screenshotFolder() +
                                QStringLiteral("/e2e-lock-%1-size-%2-panels.png").arg(mode(), step)));
    }

    // The down arrow under the status panel opens the administrator panel, whole on the screen; Escape in its
    // password box closes it again.
    void expectAdminPanelReachable(const QString& step)
    {
        SCOPED_TRACE(step.toStdString());
        const int w = screenSize.width();
        const QPoint downArrow(w - 99, 45);
        const QPoint panelBottom(w - 99, 810 / 15 + 7395 / 15 - 4);
        x.hardwareClick(downArrow);
        QImage screen;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = x.capture();
                return near(screen.pixelColor(w - 99, 58), AdminWhite) &&
                       near(screen.pixelColor(panelBottom), AdminWhite);
            },
            Wait))
            << "the administrator panel did not open whole";
        EXPECT_TRUE(screen.save(testing_support::screenshotFolder() +
                                QStringLiteral("/e2e-lock-%1-size-%2-admin.png").arg(mode(), step)));
        x.hardwareKeys(QStringLiteral("Escape"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !near(x.capture().pixelColor(w - 99, 200), AdminWhite); }, Wait));
    }
};

TEST_P(LockScreenSize, EveryPanelFollowsAChangeOfTheScreenSizeAndShowsWhole)
{
    expectLaidOut(QStringLiteral("1280x800"));
    for (const QSize size : {QSize(1024, 768), QSize(1280, 800)}) {
        const QString step = QStringLiteral("%1x%2-after").arg(size.width()).arg(size.height());
        ASSERT_TRUE(resizeDisplay(own, size)) << "the display would not change its size";
        screenSize = size;
        expectHeld(QStringLiteral("size-") + step); // over the whole new screen, on top, with the keys and the chat
        expectLaidOut(step);
        expectAdminPanelReachable(step);
        EXPECT_EQ(client->state(), QProcess::Running);
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, LockScreenSize, ::testing::Values(Desk::Bare, Desk::WindowManager),
                         [](const auto& info) { return info.param == Desk::Bare ? "Bare" : "Openbox"; });

} // namespace
