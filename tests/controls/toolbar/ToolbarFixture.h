#pragma once

#include "controls/toolbar/advToolbar.h"

#include "platform/runtime/App.h"
#include "platform/ui/Form.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/RecordingSystem.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>

namespace toolbar_tests {

using namespace controls;
using platform::OleColor;
using platform::Variant;

inline QRgb rgb(OleColor colour)
{
    return platform::toQRgb(colour) | 0xFF000000;
}

// A window holding one tool bar placed fresh (InitProperties), in a running program named Marlbeck, with the
// mouse pointer over the tool bar, the prompts scripted and the sounds recorded.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::App::setExeName(QStringLiteral("Marlbeck"));
        window = std::make_unique<platform::Form>();
        window->setFont(platform::StdFont(QStringLiteral("Arial"), 8.25));
        window->resize(600, 400);
    }
    void TearDown() override
    {
        window.reset();
        platform::App::setExeName(QString());
    }

    advToolbar& place(int width = 300, int height = 30)
    {
        tb = new advToolbar(window.get());
        tb->setGeometry(0, 0, width, height);
        tb->InitNew();
        desktop.under = tb;
        desktop.active = window.get();
        return *tb;
    }

    QRgb pixel(int x, int y) const { return tb->surface().image().pixel(x, y) | 0xFF000000; }

    // Mouse input as the window system delivers it to the control (pixels of the control).
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(type, QPointF(at), tb->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(tb, &event);
    }
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton) { mouse(QEvent::MouseMove, at, Qt::NoButton, held); }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, at, button, button);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void click(QPoint at)
    {
        move(at);
        press(at);
        release(at);
    }
    // The centre of a button's rectangle.
    QPoint centre(int index)
    {
        const clsTbrButton& b = tb->Button(index);
        return QPoint(int(b.ClientLeft + b.ClientWidth / 2), int(b.ClientTop + b.ClientHeight / 2));
    }

    std::unique_ptr<platform::Form> window;
    advToolbar* tb = nullptr;
    testing_support::FakeDesktop desktop;
    testing_support::ScriptedPrompts prompts;
    testing_support::RecordingPlayer player;
};

} // namespace toolbar_tests
