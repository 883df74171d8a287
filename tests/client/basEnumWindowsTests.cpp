// Pushing other windows aside, on a screen of windows the test makes up.
#include "client/basEnumWindows.h"

#include "tests/support/RecordingSystem.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

namespace demotion = tallisk::basEnumWindows;
using Handle = platform::system::TopWindows::Handle;

class Demotion : public ::testing::Test {
protected:
    testing_support::FakeTopWindows windows;
};

TEST_F(Demotion, CollapsesEveryVisibleTitledWindowOwnedOrNotInStackingOrder)
{
    windows.add(1, QStringLiteral("Browser")).topmost = true;
    windows.add(2, QStringLiteral("Editor")); // right below another qualifying window
    windows.add(3, QString());                // no title
    windows.add(4, QStringLiteral("Hidden")).visible = false;
    windows.add(5, QStringLiteral("Save As")).owner = 2; // another program's dialog
    windows.add(6, QStringLiteral("Client"));            // another program's window of that title
    QWidget lockScreen;
    windows.add(7, QStringLiteral("Client")).widget = &lockScreen; // the client's own lock screen stays
    demotion::DemoteOtherWindows();
    EXPECT_EQ(windows.collapsed, (QList<Handle>{1, 2, 5, 6}));
    EXPECT_EQ(windows.find(1)->geometry, QRect(0, 0, 1, 1));
    EXPECT_FALSE(windows.find(1)->topmost);
    EXPECT_EQ(windows.find(3)->geometry, QRect(100, 100, 400, 300));
}

TEST_F(Demotion, SparesTheClientsTitleTheShellsTitleAndTheDesktopsOwnWindowsExactly)
{
    const struct {
        const char* title;
        bool desktop;
        bool spared;
    } cases[] = {
        {"Pemberlin", false, true},
        {"About Pemberlin Client", false, true},
        {"Program Manager", false, true},
        {"program manager", false, false}, // other case: demoted
        {"PEMBERLIN", false, false},
        {"Desktop", true, true}, // the desktop background and docks
        {"Panel", true, true},
        {"Terminal", false, false},
    };
    Handle handle = 0;
    for (const auto& c : cases)
        windows.add(++handle, QString::fromLatin1(c.title)).desktop = c.desktop;
    demotion::DemoteOtherWindows();
    handle = 0;
    for (const auto& c : cases)
        EXPECT_EQ(windows.collapsed.contains(++handle), !c.spared) << c.title;
}

TEST_F(Demotion, AWindowThatClosesDuringTheWalkOrBeforeItsCollapseIsSkipped)
{
    windows.add(1, QStringLiteral("First"));
    windows.add(2, QStringLiteral("Second"));
    windows.add(3, QStringLiteral("Third"));
    // The second window closes while the walk reads the first's title; the third after the walk.
    windows.onTitleRead = [&](Handle h) {
        if (h == 1 && windows.find(2))
            windows.find(2)->exists = false;
    };
    QList<Handle> list;
    demotion::EnumTopWindows(list);
    EXPECT_EQ(list, (QList<Handle>{1, 3}));
    windows.onTitleRead = nullptr;
    windows.find(3)->exists = false;
    demotion::DemoteOtherWindows();
    EXPECT_EQ(windows.collapsed, (QList<Handle>{1}));
}

TEST_F(Demotion, TitlesAreReadToTheBuffersSize)
{
    windows.add(1, QString(600, u'x'));
    EXPECT_EQ(demotion::GetWindowTitle(1).size(), 499);
    EXPECT_TRUE(demotion::IsApplicationWindow(1, false, false, false));
    windows.find(1)->owner = 7;
    EXPECT_FALSE(demotion::IsApplicationWindow(1, false, false, false));
    windows.find(1)->visible = false;
    EXPECT_TRUE(demotion::IsApplicationWindow(1, false, true, true));
}

} // namespace
