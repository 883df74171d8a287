// Keys typed ahead in the member register: the Marlbeck executable on a virtual display of its own, bare and under
// openbox, worked as a fast operator works it. Each row is the key or click that opens a window or begins a record
// (New, Edit, Renew, the search, Address..., the grid's menu) and the text for it, sent at once from outside with no
// wait and no key pressed twice; a message is answered, and the text after it typed at once, when it shows. What the
// register stores is what was typed, in the box the operator saw.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "platform/ini/Profile.h"

#include <QTest>

namespace {

using e2e::Wait;

class RegisterTypeAhead : public e2e::RoadsOnDisplays<RegisterTypeAhead> {
public:
    // Members Ann (M0001, expiring on the 5th of January 2027) and Bob (M0002), the last ID given M0002 (none on a
    // fresh cafe's register, when lastID is empty), a renewal fee of 8; the register opened from its tool bar button,
    // holding the keyboard in its grid on Ann's row.
    void start(const QString& lastID = QStringLiteral("M0002"))
    {
        {
            platform::Connection db;
            db.Open(server.databaseConnection());
            db.Execute("INSERT INTO Membership (MemberID, MemberName, RegisteredDate, ExpiredDate) VALUES ('M0001', "
                       "'Ann', '2026-01-05 00:00:00', '2027-01-05 00:00:00')");
            db.Execute("INSERT INTO Membership (MemberID, MemberName, RegisteredDate, ExpiredDate) VALUES ('M0002', "
                       "'Bob', '2026-02-05 00:00:00', '2027-02-05 00:00:00')");
        }
        ASSERT_TRUE(server.setOption("LastValue", "MemberID", lastID));
        ASSERT_TRUE(server.setOption("Membership Options", "RenewalMemberFee", "8"));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_TRUE((reg = e2e::openFromTheMainWindow(x, 5, QStringLiteral("Member"))))
            << "no register from the tool bar";
        ASSERT_TRUE(x.clickToFocus(reg->id, AnnsRow)) << "the register takes no keys";
    }

    QString member(const QString& id)
    {
        return query(QStringLiteral("SELECT MemberID, MemberName FROM Membership WHERE MemberID = '%1'").arg(id));
    }
    void expectMembers(const QString& expected)
    {
        expectStored(QStringLiteral("SELECT MemberID, MemberName FROM Membership ORDER BY MemberID"), expected);
    }
    // The profile card of a member registered, closed by its OK typed when it shows.
    void closeProfileCard()
    {
        ASSERT_NO_FATAL_FAILURE(answerTyped(QStringLiteral("Profile"), QStringLiteral("{Return}")));
    }

    // Places in the register: Ann's row in the grid, and the Address... button of the record panel.
    static constexpr QPoint AnnsRow{100, 46};
    static constexpr QPoint AddressButton{(60 + 5520 + 2235 / 2) / 15, (4950 + 660 + 1410 + 330 / 2) / 15};
    std::optional<Window> reg;
};

const e2e::Road<RegisterTypeAhead> RegisterRoads[] = {
    // Alt+N proposes the next ID, and what is typed at once is the name.
    {"NewTakesTheNameWithTheProposedID",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+n}Eli{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.closeProfileCard());
         t.expectMembers(QStringLiteral("M0001|Ann\nM0002|Bob\nM0003|Eli"));
     }},
    // Shift+Tab after Alt+N goes back to the proposed ID, selected: the ID typed replaces it.
    {"NewTakesTheIDTyped",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+n}{shift+Tab}X7{Tab}Eli{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.closeProfileCard());
         t.expectMembers(QStringLiteral("M0001|Ann\nM0002|Bob\nX7|Eli"));
     }},
    // With no last ID there is none to propose: Alt+N, then the ID typed at once, Tab and the name.
    {"NewWithNoIDToProposeTakesTheIDTyped",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start(QString()));
         t.typeAhead(QStringLiteral("{alt+n}M0100{Tab}Eli{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.closeProfileCard());
         t.expectMembers(QStringLiteral("M0001|Ann\nM0002|Bob\nM0100|Eli"));
         t.expectThat(
             [&] {
                 return platform::Profile::getString(t.server.dataPath() + "/Corda.ini", "LastValue", "MemberID", "") ==
                        "M0100";
             },
             "the last ID given is not M0100");
     }},
    // Alt+E, Tab to the name, the new name and Enter.
    {"Edit",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+e}{Tab}Ann Lee{Return}"));
         t.expectMembers(QStringLiteral("M0001|Ann Lee\nM0002|Bob"));
     }},
    // While a record is edited, Alt with the letter of a disabled button (Renew) or of no button types nothing.
    {"AnAccessKeyOfNoEnabledButtonTypesNothing",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+e}{alt+r}{alt+y}{Tab}Ann Lee{Return}"));
         t.expectMembers(QStringLiteral("M0001|Ann Lee\nM0002|Bob"));
     }},
    // The grid's menu, its Edit by its letter and Enter, and the name.
    {"EditFromTheGridsMenu",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.x.click(t.reg->id, RegisterTypeAhead::AnnsRow, 3);
         // "E&dit" and "&Delete" share their letter: it goes to the first, and Enter chooses it.
         t.typeAhead(QStringLiteral("d{Return}{Tab}Ann Lee{Return}"));
         t.expectMembers(QStringLiteral("M0001|Ann Lee\nM0002|Bob"));
     }},
    // Alt+R on Ann, the new expiry and Enter: renewed, with its fee; the confirmation's OK and the dialog's Ok.
    {"Renew",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+r}12/31/2029{Return}"));
         ASSERT_NO_FATAL_FAILURE(t.answerTyped(QStringLiteral("Member"), QStringLiteral("{Return}{Return}")));
         t.expectStored(QStringLiteral("SELECT Membercode, Amount, Type FROM [Profit Member]"),
                        QStringLiteral("M0001|8|1"));
         t.expectStored(QStringLiteral("SELECT ExpiredDate FROM Membership WHERE MemberID = 'M0001'"),
                        QStringLiteral("12/31/2029"));
         t.expectThat([&] { return !t.x.findWindow(QStringLiteral("Renew")).has_value(); }, "the renewal stays open");
     }},
    // Ctrl+F, Bob's name and Enter find him; Alt+E then edits him, all typed at once.
    {"SearchThenEdit",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{ctrl+f}Bob{Return}{alt+e}{Tab}Bobby{Return}"));
         t.expectMembers(QStringLiteral("M0001|Ann\nM0002|Bobby"));
     }},
    // In an edit, Address... clicked and the street typed at once: the street box takes it, Enter stores it.
    {"AddressTakesTheStreet",
     [](RegisterTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+e}"));
         t.expectThat([&] { return t.x.colourAt(*t.reg, e2e::members::IDBox) == QColor(Qt::white); },
                      "the record is not in edit");
         t.x.click(t.reg->id, RegisterTypeAhead::AddressButton);
         t.typeAhead(QStringLiteral("1 Main St{Return}"));
         t.expectStored(QStringLiteral("SELECT MemberName, MemberAddStreet FROM Membership WHERE MemberID = 'M0001'"),
                        QStringLiteral("Ann|1 Main St"));
     }},
};

TEST_P(RegisterTypeAhead, EveryKeyLandsInTheBoxTheOperatorSees)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(RegisterTypeAhead, RegisterRoads);

} // namespace
