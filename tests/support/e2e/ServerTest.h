#pragma once

#include "tests/support/e2e/ServerProgram.h"
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

// A test of the installed Marlbeck executable on a virtual display of its own, worked through X events as an
// operator works it: the turn at the port, the display and the installation are at hand before the test body
// runs (it is skipped when another program holds the port), and the steps every such test takes at the monitor.
class ServerTest : public ::testing::Test {
protected:
    using Window = XSession::Window;

    // Places in the server's windows, in pixels: the icons of PC1 and PC2 in the monitor (80-pixel cells, the list
    // 22 pixels down; the picture's middle) and a point of the top left of each one's screen; the action panel's
    // number box and its member ID box in LOG IN.
    static constexpr QPoint PC1{46, 42}, PC2{126, 42};
    static constexpr QPoint PC1Screen{37, 33}, PC2Screen{117, 33};
    static constexpr QPoint NumberBox{197, 296};
    static constexpr QPoint MemberIDBox{130, 116};

    // An icon's screen: drawn at all (any picture), free (a green screen), in a walk-in's session (orange).
    static bool drawnPicture(const QColor& c) { return c.green() > 150; }
    static bool freePicture(const QColor& c) { return c.green() > 150 && c.red() < 200; }
    static bool walkInPicture(const QColor& c) { return c.red() > 180 && c.blue() < 120; }

    void SetUp() override;
    void TearDown() override { server.stop(); }

    void startServer();
    // Openbox on the test's display, kept in `wm` (the test is skipped where openbox is missing).
    void startWindowManager(std::unique_ptr<WindowManager>& wm);
    // Logs the default operator in and waits for the monitor with PC1's icon in the picture that `pc1Is` expects.
    void logIn(const std::function<bool(const QColor&)>& pc1Is = drawnPicture);
    // A double click on an icon: its action panel, drawn.
    void openPanel(QPoint icon = PC1);
    // The action of that number in the open panel's number box (none typed for 0) and Enter, until `done`.
    void chooseAction(const QString& number, const std::function<bool()>& done);
    void runAction(const QString& number, const std::function<bool()>& done, QPoint icon = PC1);
    // A walk-in's session from the open panel: LOG IN, Enter in the empty member ID box, OK to the confirmation.
    void openWalkInOnPanel();
    void openWalkIn(QPoint icon = PC1);
    // The entry of the monitor's command menu (a right click on that icon) that `downs` presses of Down reach,
    // chosen with Enter once the menu stands, and the menu gone.
    void monitorCommand(QPoint icon, int downs);
    // Answers the message box of that title with its first button.
    void answer(const QString& title);
    // The quick-function box, from the main window's button at its top right.
    std::optional<Window> openQuickFunctions(const Window& main);

    // The window of that title once it is the one before the operator, the screen pictured (e2e::opened).
    std::optional<Window> opened(const QString& title, const QString& pictureName = QString());

    // A picture saved in the screenshots' folder under that name ("-openbox" before its ".png" in a run under the
    // window manager); what the window shows once it has settled.
    static void saveScreenshot(const QImage& picture, const QString& name);
    void picture(const Window& w, const QString& name);
    // What a query of the server's database gives: a line a row, its fields joined by "|".
    QStringList rows(const QString& sql);
    QString query(const QString& sql) { return rows(sql).join('\n'); }
    bool waitForQuery(const QString& sql, const QString& expected);

    VirtualDisplay display;
    XSession x{display.name()};
    ServerProgram server;
    std::optional<Window> monitor;
    std::optional<Window> panel;
};

// The same on both desktops a café has: the bare display (the parameter false) and under a stock window manager,
// openbox (true), which stacks, frames and focuses the windows itself. Skipped under it where openbox is missing.
class ServerTestOnDisplays : public ServerTest, public ::testing::WithParamInterface<bool> {
public:
    static std::string displayName(const ::testing::TestParamInfo<bool>& info)
    {
        return info.param ? "Openbox" : "Bare";
    }

protected:
    void SetUp() override;
    bool underWindowManager() const { return GetParam(); }

    std::unique_ptr<WindowManager> wm;
};

} // namespace e2e
