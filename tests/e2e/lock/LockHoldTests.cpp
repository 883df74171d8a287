// The real Tallisk locked on a desktop as a customer meets it: under a stock window manager (openbox) and on a bare
// display, every escape a customer tries with keys and clicks (the window menu and each of its entries, task
// switching, desktop switching, the desktop's own menus), a program that opens during the lock and a pop-up that
// bypasses the window manager; after each one the lock screen still covers the screen on top, holds the focus and
// takes the keys. An unlock hands the desktop back; every way back to the lock holds again. Pictures of each step
// go to <build>/screenshots/.
#include "tests/e2e/lock/LockDesk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>

#include <X11/Xlib.h>

namespace {

using namespace lock_e2e;

// The steps of the hold, each from the screen the one before left.
class LockHold : public LockDesk {
protected:
    void tryEachEscape(const std::vector<Attempt>& attempts)
    {
        for (const Attempt& attempt : attempts) {
            attempt.act(*this);
            expectHeld(QString::fromLatin1(attempt.name));
            EXPECT_EQ(client->state(), QProcess::Running) << attempt.name;
        }
    }

    // Show desktop once more, timed from the request to the end of the mode that the hold asks for.
    void timeShowDesktopUndone()
    {
        const Window root = DefaultRootWindow(own);
        const Atom showing = XInternAtom(own, "_NET_SHOWING_DESKTOP", False);
        XSelectInput(own, root, PropertyChangeMask);
        XSync(own, False);
        QElapsedTimer took;
        took.start();
        x.askWindowManager(root, "_NET_SHOWING_DESKTOP", 1);
        int changes = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(own, root, PropertyNotify, &event))
                    changes += event.xproperty.atom == showing;
                return changes >= 2; // turned on, then off again
            },
            Wait))
            << "the desktop stays shown";
        std::cout << "[ figure ] show-desktop undone after " << took.elapsed() << " ms\n";
        XSelectInput(own, root, NoEventMask);
        expectHeld(QStringLiteral("show-desktop-timed"));
    }

    // A terminal started by something else during the lock: typed blind, nothing reaches it (the Enter that ends
    // the line opens the lock screen's chat panel instead, so every key before it went there too).
    void typeBlindIntoATerminal()
    {
        QTemporaryDir scratch;
        if (QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty())
            return;
        ASSERT_TRUE(startTerminal(scratch.path()));
        // A name the blind typing can spell: the shell runs in the scratch folder.
        x.hardwareType(QStringLiteral("touch escaped"));
        expectHeld(QStringLiteral("terminal"));
        EXPECT_FALSE(QFile::exists(scratch.filePath(QStringLiteral("escaped"))))
            << "text typed blind reached the terminal";
    }

    // A pop-up that bypasses the window manager, over the middle of the screen.
    void raiseABypassingPopup()
    {
        XSetWindowAttributes bypass{};
        bypass.override_redirect = True;
        bypass.background_pixel = 0xFF0000;
        const Window popup = XCreateWindow(own, DefaultRootWindow(own), 440, 250, 400, 300, 0, CopyFromParent,
                                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &bypass);
        XMapRaised(own, popup);
        XFlush(own);
        expectHeld(QStringLiteral("notification"));
        EXPECT_NE(x.capture().pixelColor(640, 400), QColor(255, 0, 0));
    }

    // The unlock releases the grabs: a window of the desktop takes the focus and the keys again.
    void unlockAndTypeOnTheDesktop()
    {
        sendToCounter("~#unlock#~");
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Client")));
        const Window editor = XCreateSimpleWindow(own, DefaultRootWindow(own), 200, 150, 300, 200, 0, 0, 0xFFFFFF);
        XStoreName(own, editor, "Editor");
        XSelectInput(own, editor, KeyPressMask);
        XMapRaised(own, editor);
        XSync(own, False);
        ASSERT_TRUE(x.waitForWindow(QStringLiteral("Editor")).has_value());
        bool typed = false;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                XSetInputFocus(own, editor, RevertToParent, CurrentTime);
                x.hardwareKeys(QStringLiteral("a"));
                XSync(own, False);
                XEvent event;
                while (XCheckWindowEvent(own, editor, KeyPressMask, &event))
                    typed = true;
                return typed;
            },
            Wait))
            << "the keys are still grabbed after the unlock";
        QImage unlocked = x.capture();
        EXPECT_TRUE(unlocked.save(testing_support::screenshotFolder() +
                                  QStringLiteral("/e2e-lock-%1-unlocked.png").arg(mode())));
    }

    // Every way back to the lock holds again, and so do the escapes tried anew after it. Each way starts from the
    // screen the one before left: the first from the unlocked desktop, the others from the lock screen.
    void takeEachWayBack(const std::vector<Attempt>& attempts)
    {
        const Attempt waysBack[] = {
            {"lock-command",
             [](LockDesk& t) {
                 t.unlock();
                 t.sendToCounter("~#lock#~");
             }},
            {"lost-connection",
             [](LockDesk& t) {
                 t.unlock();
                 t.connection->abort();
                 // The client locks itself and connects again a moment later.
                 EXPECT_TRUE(t.awaitConnection()) << "no connection again after the lost one";
             }},
            {"panels-closing", [](LockDesk& t) { t.openAndCloseTheSettings(); }},
        };
        const QStringList escapesAgain = {"menu-iconify", "menu-layer-below", "menu-send-to-desktop", "alt-tab",
                                          "ctrl-alt-right"};
        for (const Attempt& wayBack : waysBack) {
            const QString way = QString::fromLatin1(wayBack.name);
            ASSERT_NO_FATAL_FAILURE(wayBack.act(*this)) << wayBack.name;
            ASSERT_NO_FATAL_FAILURE(expectHeld(way));
            for (const Attempt& attempt : attempts)
                if (escapesAgain.contains(QString::fromLatin1(attempt.name))) {
                    attempt.act(*this);
                    expectHeld(way + "-" + attempt.name);
                }
            EXPECT_EQ(client->state(), QProcess::Running) << wayBack.name;
        }
    }
};

TEST_P(LockHold, EveryEscapeAttemptLeavesTheScreenLockedAndAnUnlockHandsTheDesktopBack)
{
    expectHeld(QStringLiteral("locked"));
    const std::vector<Attempt> attempts = escapeAttempts();
    tryEachEscape(attempts);
    if (GetParam() == Desk::WindowManager)
        timeShowDesktopUndone();
    ASSERT_NO_FATAL_FAILURE(typeBlindIntoATerminal());
    raiseABypassingPopup();
    ASSERT_NO_FATAL_FAILURE(unlockAndTypeOnTheDesktop());
    takeEachWayBack(attempts);
}

INSTANTIATE_TEST_SUITE_P(Desks, LockHold, ::testing::Values(Desk::Bare, Desk::WindowManager),
                         [](const auto& info) { return info.param == Desk::Bare ? "Bare" : "Openbox"; });

} // namespace
