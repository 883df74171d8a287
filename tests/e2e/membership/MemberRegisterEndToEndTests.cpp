// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked through X events: the member
// register opened from its tool bar button, a new member registered under the proposed ID; its row, its joining fee row
// and the last ID reach the files; then, at the monitor, that member's session opened on a workstation bound by a
// simulated client. Pictures of the register and the profile card go to <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/ini/Profile.h"
#include "platform/ui/Twips.h"
#include "tools/wsim/Workstation.h"

#include <QTest>

namespace {

using e2e::Wait;

using namespace e2e::members;

using e2e::toolbarButton;

class MemberRegisterEndToEnd : public e2e::ServerTestOnDisplays {
protected:
    // One member, Ann, under the last ID given (M0041), and a workstation.
    void seedAnn()
    {
        {
            platform::Connection db;
            db.Open(server.databaseConnection());
            db.Execute("INSERT INTO Membership (MemberID, MemberName, RegisteredDate, ExpiredDate) VALUES ('M0041', "
                       "'Ann', '2026-01-05 00:00:00', '2099-01-05 00:00:00')");
        }
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        ASSERT_TRUE(server.setOption("LastValue", "MemberID", "M0041"));
    }

    // The server started and logged in, and the register opened from its tool bar button.
    void openRegister(std::optional<Window>& main, std::optional<Window>& reg)
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
        ASSERT_TRUE(main);
        ASSERT_TRUE(x.clickUntil(main->id, toolbarButton(5), [&] {
            return (reg = x.waitForDrawn(QStringLiteral("Member"), QPoint(5, 5), QColor(0x36, 0x5B, 0x74), 2000))
                .has_value();
        })) << "no register from the tool bar";
        ASSERT_TRUE((reg = opened(QStringLiteral("Member"))));
    }
};

TEST_P(MemberRegisterEndToEnd, AMemberRegisteredUnderTheProposedIDWithItsFee)
{
    ASSERT_NO_FATAL_FAILURE(seedAnn());
    ASSERT_TRUE(server.setOption("Membership Options", "NewMemberFee", "12.5"));
    std::optional<Window> main, reg;
    ASSERT_NO_FATAL_FAILURE(openRegister(main, reg));
    picture(*reg, "e2e-member-register.png");

    x.click(reg->id, NewButton);
    x.click(reg->id, NameBox);
    x.type(reg->id, QStringLiteral("Dee O'Hara"));
    std::optional<Window> card;
    ASSERT_TRUE(x.clickUntil(reg->id, EnterButton,
                             [&] { return (card = x.findWindow(QStringLiteral("Profile"))).has_value(); }));
    ASSERT_TRUE(
        waitForQuery("SELECT MemberID, MemberName FROM Membership WHERE MemberID = 'M0042'", "M0042|Dee O'Hara"));
    ASSERT_TRUE(waitForQuery("SELECT Membercode, Amount, Type FROM [Profit Member]", "M0042|12.5|0"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return platform::Profile::getString(server.dataPath() + "/Corda.ini", "LastValue", "MemberID", "") ==
                   "M0042";
        },
        Wait));
    card = x.waitForDrawn(QStringLiteral("Profile"), QPoint(5, 5), QColor(0x36, 0x5B, 0x74), 2000);
    ASSERT_TRUE(card);
    ASSERT_TRUE((card = opened(QStringLiteral("Profile"))));
    picture(*card, "e2e-member-profile.png");
    x.click(card->id, CardOk);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Profile")));
    picture(*reg, "e2e-member-register-after.png");

    // The workstation of PC1 connects; at the monitor its action panel opens a session for the new member.
    wsim::Workstation ws(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ws.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.identityRequests() >= 1 && ws.identificationsSent() >= 2; }, Wait));
    // The monitor from its tool bar button, in front of the register.
    x.click(main->id, toolbarButton(3));
    monitor = x.waitForWindow(QStringLiteral("Workstation"));
    ASSERT_TRUE(monitor);
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(chooseAction("0", [&] { return x.colourAt(*panel, MemberIDBox) == QColor(Qt::white); }));
    x.click(panel->id, MemberIDBox);
    x.type(panel->id, QStringLiteral("m0042"));
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Return"),
                        [&] { return x.findWindow(QStringLiteral("Confirm...")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Confirm...")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ws.statuses().isEmpty(); }, Wait)) << "no session status";
    // A member's session (status 2) under the member's ID.
    const wsim::Workstation::Status status = ws.statuses().last();
    EXPECT_EQ(status.status, "2") << ws.reads().join(" / ").toStdString();
    EXPECT_EQ(status.memberCode.toUpper(), "M0042");
    saveScreenshot(x.capture(), QStringLiteral("e2e-member-session.png"));
}

// The register's road after the membership options were opened and cancelled: a member entered, then every tab. The
// register keeps the list it shows whatever menu was chosen since: its grid has its headings and the server lives on.
TEST_P(MemberRegisterEndToEnd, AfterTheOptionsCancelledEveryTabListsTheMembersUnderTheirHeadings)
{
    // Places in pixels: the main window's second sub-menu button (its inner area 3 pixels in), the options window's
    // Cancel, the register's member ID box and its three tabs (the strip at 4950 twips down), and a point of the
    // "Name" heading right of its text.
    const QPoint optionsButton{3 + platform::twipsToPixels(240 + 1635 / 2),
                               3 + platform::twipsToPixels(1380 + 435 + 217)};
    const QPoint optionsCancel{platform::twipsToPixels(6120 + 560), platform::twipsToPixels(3480 + 140)};
    const QPoint idBox{platform::twipsToPixels(60 + 1560 + 1200), platform::twipsToPixels(4950 + 660 + 120 + 150)};
    const auto tab = [](int i) {
        return QPoint(platform::twipsToPixels(55 + i * 1385 + 667), platform::twipsToPixels(4950 + 15 + 150));
    };
    const QPoint nameHeading{platform::twipsToPixels(1000 + 2400), platform::twipsToPixels(330) + 8};
    const QColor headingColour(239, 231, 222);

    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_TRUE(server.setOption("LastValue", "MemberID", ""));
    ASSERT_TRUE(server.setOption("Membership Options", "NewMemberFee", "5"));
    std::optional<Window> main, reg;
    ASSERT_NO_FATAL_FAILURE(openRegister(main, reg));

    ASSERT_TRUE(x.clickUntil(main->id, optionsButton, [&] {
        return x.findWindow(QStringLiteral("Membership Options")).has_value();
    })) << "no membership options";
    const std::optional<Window> options = opened(QStringLiteral("Membership Options"));
    ASSERT_TRUE(options);
    picture(*options, "e2e-member-options.png");
    ASSERT_TRUE(x.clickUntil(options->id, optionsCancel,
                             [&] { return !x.findWindow(QStringLiteral("Membership Options")).has_value(); }));

    x.click(reg->id, NewButton);
    x.click(reg->id, idBox);
    x.type(reg->id, QStringLiteral("M0001"));
    std::optional<Window> card;
    ASSERT_TRUE(x.clickUntil(reg->id, EnterButton,
                             [&] { return (card = x.findWindow(QStringLiteral("Profile"))).has_value(); }));
    ASSERT_TRUE(waitForQuery("SELECT MemberID FROM Membership", "M0001"));
    ASSERT_TRUE(waitForQuery("SELECT Membercode, Amount, Type FROM [Profit Member]", "M0001|5|0"));
    card = x.waitForDrawn(QStringLiteral("Profile"), QPoint(5, 5), QColor(0x36, 0x5B, 0x74), 2000);
    ASSERT_TRUE(card);
    ASSERT_TRUE((card = opened(QStringLiteral("Profile"))));
    x.click(card->id, CardOk);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Profile")));

    const char* shots[] = {"e2e-member-after-options-all.png", "e2e-member-after-options-active.png",
                           "e2e-member-after-options-expired.png"};
    for (int i : {0, 1, 2, 0}) {
        x.click(reg->id, tab(i));
        EXPECT_TRUE(QTest::qWaitFor([&] { return x.colourAt(*reg, nameHeading) == headingColour; }, Wait))
            << "tab " << i << ": no headings";
        ASSERT_EQ(server.state(), QProcess::Running) << "the server ended at tab " << i;
        picture(*reg, shots[i]);
    }
}

// Keyboard first: a row of the grid clicked, Alt+N, and a letter typed before the operator looks: the letter does
// not drop the new member through the grid but begins its name; the rest typed afterwards is registered under the
// proposed ID.
TEST_P(MemberRegisterEndToEnd, AKeyTypedOnTheGridAfterAltNKeepsTheNewMember)
{
    ASSERT_NO_FATAL_FAILURE(seedAnn());
    std::optional<Window> main, reg;
    ASSERT_NO_FATAL_FAILURE(openRegister(main, reg));

    // The first member's row, then Alt+N and a "d" as the hardware gives them.
    const QPoint firstRow{100, 46};
    ASSERT_TRUE(x.clickToFocus(reg->id, firstRow));
    x.hardwareKeys(QStringLiteral("alt+n"));
    x.hardwareType(QStringLiteral("D"));
    picture(*reg, "e2e-member-alt-n.png");
    x.type(reg->id, QStringLiteral("ee"));
    std::optional<Window> card;
    ASSERT_TRUE(x.clickUntil(reg->id, EnterButton,
                             [&] { return (card = x.findWindow(QStringLiteral("Profile"))).has_value(); }))
        << "no registration: " << query("SELECT MemberID, MemberName FROM Membership").toStdString();
    EXPECT_TRUE(waitForQuery("SELECT MemberID, MemberName FROM Membership WHERE MemberID = 'M0042'", "M0042|Dee"));
    ASSERT_TRUE((card = opened(QStringLiteral("Profile"))));
    x.click(card->id, CardOk);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Profile")));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// An expiry typed as fast as a person types that is no date (the 31st of April), then the name, then Enter: the date
// is refused by its message and nothing is stored, though its first keys read as the 3rd of April.
TEST_P(MemberRegisterEndToEnd, AnImpossibleExpiryTypedBeforeTheNameStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(seedAnn());
    std::optional<Window> main, reg;
    ASSERT_NO_FATAL_FAILURE(openRegister(main, reg));
    const QPoint expiryBox{422, 416};
    x.click(reg->id, NewButton);
    x.click(reg->id, expiryBox);
    x.type(reg->id, QStringLiteral("4/31/2027"));
    x.click(reg->id, NameBox);
    x.type(reg->id, QStringLiteral("Dee"));
    picture(*reg, "e2e-member-impossible-expiry.png");
    ASSERT_TRUE(x.press(reg->id, QStringLiteral("Return"), [&] {
        return x.findWindow(QStringLiteral("Invalid")).has_value();
    })) << query("SELECT MemberID, ExpiredDate FROM Membership").toStdString();
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Invalid")));
    EXPECT_EQ(query("SELECT COUNT(*) FROM Membership"), "1");
    EXPECT_EQ(query("SELECT COUNT(*) FROM [Profit Member]"), "0");
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, MemberRegisterEndToEnd, ::testing::Values(false, true),
                         MemberRegisterEndToEnd::displayName);

} // namespace
