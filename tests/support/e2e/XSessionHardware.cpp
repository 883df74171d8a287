// The operator's hand: keys and clicks sent through the X server's test extension, as a keyboard and a mouse send
// them, to whatever window holds the keyboard or lies under the pointer.
#include "tests/support/e2e/XSession.h"

#include "platform/ui/TypeAhead.h"

#include <QTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {

namespace {
// The key of an X key name, with "ctrl", "alt", "shift" and "super" for the left modifiers; 0 for no key.
unsigned int hardwareCode(Display* d, const QString& part)
{
    QString name = part;
    if (name == QLatin1String("ctrl"))
        name = QStringLiteral("Control_L");
    else if (name == QLatin1String("alt"))
        name = QStringLiteral("Alt_L");
    else if (name == QLatin1String("shift"))
        name = QStringLiteral("Shift_L");
    else if (name == QLatin1String("super"))
        name = QStringLiteral("Super_L");
    const KeySym sym = XStringToKeysym(name.toLatin1().constData());
    return sym ? XKeysymToKeycode(d, sym) : 0;
}
} // namespace

void XSession::hardwareKeys(const QString& combination)
{
    if (!m_display)
        return;
    fakeKeys(combination, 0);
    flush();
    noteInput();
}

void XSession::fakeKeys(const QString& combination, unsigned long delayMs)
{
    Display* d = static_cast<Display*>(m_display);
    std::vector<unsigned int> codes;
    for (const QString& part : combination.split(QLatin1Char('+')))
        if (const unsigned int code = hardwareCode(d, part))
            codes.push_back(code);
    for (unsigned int code : codes) {
        XTestFakeKeyEvent(d, code, True, delayMs);
        delayMs = CurrentTime;
    }
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(d, *it, False, CurrentTime);
}

void XSession::noteInput()
{
    m_lastInput = std::max(m_lastInput, serverTime());
}

void XSession::readingPause()
{
    // The events sent directly carry the time they were stamped with; those of the test extension were stamped by
    // the server before the last look at its clock.
    const unsigned long last = std::max(m_lastInput, m_time);
    while (serverTime() < last + platform::TypeAhead::ReadingPauseMs)
        QTest::qWait(20);
}

void XSession::hardwareHold(const QString& key, bool down)
{
    if (!m_display)
        return;
    if (const unsigned int code = hardwareCode(static_cast<Display*>(m_display), key))
        XTestFakeKeyEvent(static_cast<Display*>(m_display), code, down ? True : False, CurrentTime);
    flush();
}

void XSession::hardwareType(const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            hardwareKeys(QStringLiteral("space"));
        else if (c == QLatin1Char('/'))
            hardwareKeys(QStringLiteral("slash"));
        else if (c == QLatin1Char('.'))
            hardwareKeys(QStringLiteral("period"));
        else if (c == QLatin1Char('-'))
            hardwareKeys(QStringLiteral("minus"));
        else if (c == QLatin1Char('\n'))
            hardwareKeys(QStringLiteral("Return"));
        else if (c.isUpper())
            hardwareKeys(QStringLiteral("shift+") + c);
        else
            hardwareKeys(QString(c));
    }
}

void XSession::typeAhead(const QString& keys, int paceMs)
{
    if (!m_display)
        return;
    Display* d = static_cast<Display*>(m_display);
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    // The server holds each key after the first for the pace before it takes it, as a hand's keys come.
    unsigned long delay = CurrentTime;
    for (qsizetype i = 0; i < keys.size(); ++i, delay = (unsigned long)paceMs) {
        if (keys[i] == QLatin1Char('{')) {
            const qsizetype end = keys.indexOf(QLatin1Char('}'), i + 1);
            if (end > i) {
                fakeKeys(keys.mid(i + 1, end - i - 1), delay);
                i = end;
                continue;
            }
        }
        // The keysym of a printable ASCII character is its code.
        const KeySym sym = keys[i].unicode();
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (code == 0)
            continue;
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted)
            XTestFakeKeyEvent(d, shift, True, delay);
        XTestFakeKeyEvent(d, code, True, shifted ? CurrentTime : delay);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    flush();
    noteInput();
}

void XSession::hardwareClick(QPoint at, unsigned int button)
{
    if (!m_display)
        return;
    Display* d = static_cast<Display*>(m_display);
    XTestFakeMotionEvent(d, DefaultScreen(d), at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    flush();
    noteInput();
}

void XSession::hardwareClick(unsigned long window, QPoint at, unsigned int button)
{
    waitForViewable(window);
    const QPoint point = onScreen(window, at);
    nextClickOfItsOwn(point);
    hardwareClick(point, button);
    clickedAt(point);
}

void XSession::hardwareDoubleClick(unsigned long window, QPoint at)
{
    waitForViewable(window);
    const QPoint point = onScreen(window, at);
    nextClickOfItsOwn(point);
    noteInput(); // the time of the clicks, but for the moment it takes to send them
    Display* d = static_cast<Display*>(m_display);
    XTestFakeMotionEvent(d, DefaultScreen(d), point.x(), point.y(), CurrentTime);
    for (int i = 0; i < 4; ++i)
        XTestFakeButtonEvent(d, Button1, i % 2 == 0, CurrentTime);
    // Not waited for: the keys typed right after it go to the display with it, which stamps them all with one time,
    // as a loaded display does.
    XFlush(d);
    clickedAt(point);
}

} // namespace e2e
