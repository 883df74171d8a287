// The tab strip of the server build: layout, choosing a tab, arrow keys and the stored property set.
#undef CAFE_CLIENT_BUILD
#include "controls/advTapStrip.h"

#include "common/clsMultiMedia.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Twips.h"
#include "tests/controls/ControlChecks.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingPlayer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using controls::server_build::advCommandButton;
using controls::server_build::advTapStrip;
using namespace platform;
using namespace controls_test;

namespace {

constexpr OleColor Chosen = 0xEFF7F7;
constexpr OleColor Other = 0xCEDBDE;

// A shown window with a stored strip, sounds recorded.
class ServerTabStrip : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::RecordingPlayer player;
    Form form;
    advTapStrip* strip = nullptr;

    void SetUp() override { common::ReleaseSoundPlayer(); }
    void TearDown() override
    {
        form.Unload();
        common::ReleaseSoundPlayer();
    }

    // Places the strip with its stored captions (and count, when given) and shows the window.
    void place(const QStringList& captions, std::optional<int> count = std::nullopt)
    {
        PropertyBag stored;
        for (int i = 0; i < captions.size(); ++i)
            stored.WriteProperty(QStringLiteral("TabCaption%1").arg(i + 1), captions[i]);
        if (count)
            stored.WriteProperty(QStringLiteral("ButtonCount"), qint16(*count));
        strip = new advTapStrip(&form);
        strip->setObjectName(QStringLiteral("tabMember"));
        strip->Load(stored);
        strip->Move(0, 0, 9310, 1500);
        form.resize(640, 120);
        form.Show();
        QApplication::setActiveWindow(&form);
    }
    advCommandButton& tab(int i) { return strip->cmdButton(i); }
    QStringList heard() const
    {
        QStringList paths;
        for (const auto& r : player.requests())
            paths << r.path;
        return paths;
    }
    QString tabbing() const { return folder.file(QStringLiteral("Others/Sound/Tabbing.wav")); }
    int stackIndex(QWidget* w) const { return int(strip->children().indexOf(w)); }
};

} // namespace

TEST_F(ServerTabStrip, ShowsTheCountedTabsInARow)
{
    place({"Members", "Renewals", ""}, 2);
    EXPECT_EQ(strip->ButtonCount(), 2);
    EXPECT_TRUE(tab(0).isVisible());
    EXPECT_TRUE(tab(1).isVisible());
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(tab(i).isVisible()) << i;
    // Left 55 and 1440 twips: 4 and 96 pixels; 1335 x 300 twips at top 15.
    EXPECT_EQ(tab(0).geometry(), QRect(4, 1, 89, 20));
    EXPECT_EQ(tab(1).geometry(), QRect(96, 1, 89, 20));
    EXPECT_EQ(findIndexed<advCommandButton>(&form, QStringLiteral("cmdButton"), 1), &tab(1));

    // The panel under the tabs: filled in the chosen colour, its border in the window-text colour at 290 twips.
    const QImage shown = strip->grab().toImage();
    EXPECT_TRUE(isColor(shown, 300, 60, Chosen));
    EXPECT_TRUE(isColor(shown, 300, 19, 0));        // Shape1's top border, right of the tabs
    EXPECT_TRUE(isColor(shown, 300, 10, 0xDEE7EF)); // the strip's own colour above it
}

TEST_F(ServerTabStrip, EmptyCaptionsBetweenAreCountedOut)
{
    place({"Members", "Renewals", "Options"});
    strip->setTabCaption2(QString());
    strip->setTabCaption4(QString());
    strip->setTabCaption5(QString());
    EXPECT_EQ(strip->ButtonCount(), 2);
    EXPECT_TRUE(strip->changedProperties().endsWith(QStringLiteral("ButtonCount")));
    EXPECT_TRUE(strip->changedProperties().contains(QStringLiteral("TabCaption2")));
}

TEST_F(ServerTabStrip, ChoosingATabColoursRestacksPlaysAndRaisesClick)
{
    place({"All", "Active", "Expired"}, 3);
    QSignalSpy clicks(strip, &advTapStrip::Click);
    clickAt(&tab(1), QPoint(40, 10));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(heard(), QStringList({tabbing()})); // the tab's own click sound is off
    EXPECT_EQ(tab(1).BackColor(), Chosen);
    EXPECT_EQ(tab(0).BackColor(), Other);
    EXPECT_EQ(tab(2).BackColor(), Other);

    // The chosen tab lies beneath the strip line, the others above it.
    QWidget* line = strip->findChild<QWidget*>(QStringLiteral("picStripLine"));
    ASSERT_TRUE(line);
    EXPECT_LT(stackIndex(&tab(1)), stackIndex(line));
    EXPECT_GT(stackIndex(&tab(0)), stackIndex(line));
    EXPECT_GT(stackIndex(&tab(2)), stackIndex(line));

    // Row 20 (300 twips) is the strip line's: across the chosen tab it hides the bottom frame, elsewhere the
    // frame shows; the tab faces carry their colours.
    const QImage shown = strip->grab().toImage();
    EXPECT_TRUE(isColor(shown, 96 + 10, 20, Chosen));
    EXPECT_TRUE(isColor(shown, 4 + 10, 20, 0));
    EXPECT_TRUE(isColor(shown, 188 + 10, 20, 0));
    EXPECT_TRUE(isColor(shown, 96 + 4, 6, Chosen));
    EXPECT_TRUE(isColor(shown, 4 + 4, 6, Other));

    // The chosen tab once more: the same steps again.
    clickAt(&tab(1), QPoint(40, 10));
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(heard().size(), 2);

    common::SoundPlayer().setSoundEnabled(false);
    clickAt(&tab(0), QPoint(40, 10));
    EXPECT_EQ(clicks.size(), 3);
    EXPECT_EQ(heard().size(), 2);
}

TEST_F(ServerTabStrip, ArrowKeysWrapAroundTheShownTabs)
{
    place({"All", "Active", "Expired"}, 3);
    QSignalSpy clicks(strip, &advTapStrip::Click);
    strip->setFocus();
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(strip, key);
        return clicks.isEmpty() ? -1 : clicks.takeLast().at(0).toInt();
    };
    EXPECT_EQ(press(Qt::Key_Left), 2); // from the first tab to the last shown one
    EXPECT_EQ(press(Qt::Key_Right), 0);
    EXPECT_EQ(press(Qt::Key_Right), 1);
    EXPECT_EQ(press(Qt::Key_Left), 0);
    EXPECT_EQ(press(Qt::Key_Up), -1);
    EXPECT_EQ(press(Qt::Key_Down), -1);
    EXPECT_EQ(tab(0).BackColor(), Chosen);
    EXPECT_EQ(heard().size(), 4);
}

TEST_F(ServerTabStrip, ArrowKeysWithoutTabsDoNothing)
{
    place({"", "", "", "", ""}, 0);
    QSignalSpy clicks(strip, &advTapStrip::Click);
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Left);
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(player.requests().isEmpty());
}

TEST_F(ServerTabStrip, StoredCountIsKeptToTheFiveTabs)
{
    place({"A", "B", "C", "D", "E"}, 9);
    EXPECT_EQ(strip->ButtonCount(), 5);
    QSignalSpy clicks(strip, &advTapStrip::Click);
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Left);
    QTest::keyClick(strip, Qt::Key_Right);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 4);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 0);

    advTapStrip negative;
    PropertyBag stored;
    stored.WriteProperty(QStringLiteral("ButtonCount"), qint16(-3));
    negative.Load(stored);
    EXPECT_EQ(negative.ButtonCount(), 0);
}

TEST(ServerTabStripStore, DefaultsNotWrittenMissingReadAsDefaultsAndOrder)
{
    advTapStrip fresh;
    fresh.InitNew();
    EXPECT_EQ(fresh.ButtonCount(), 5);
    EXPECT_TRUE(fresh.Save().isEmpty());

    advTapStrip stored;
    stored.Load(PropertyBag());
    EXPECT_EQ(stored.TabCaption1(), QStringLiteral("TabStrip1"));
    EXPECT_EQ(stored.TabCaption3(), QStringLiteral("TabStrip3"));
    EXPECT_EQ(stored.TabCaption4(), QString());
    EXPECT_EQ(stored.ButtonCount(), 5);

    stored.setTabCaption5(QString());
    stored.setTabCaption4(QStringLiteral("Options"));
    stored.setTabCaption3(QString());
    stored.setTabCaption2(QStringLiteral("Active"));
    stored.setTabCaption1(QStringLiteral("All"));
    const PropertyBag saved = stored.Save();
    EXPECT_EQ(saved.names(), QStringList({"TabCaption1", "TabCaption2", "TabCaption3", "TabCaption4", "ButtonCount"}));
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("ButtonCount")).toInt(), 3);
}
