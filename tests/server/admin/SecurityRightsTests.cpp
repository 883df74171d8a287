/*
 * Checks how ticks in the rights tree become a stored string of 70 characters and back, and which
 * changes to operators and levels are refused. Tests name rights by menu number; the helpers turn
 * a menu into its tree node or into its place in the string, where menu m sits at index m - 1.
 * OperatorAccess is tried first on lists built in memory and then on rows read from a database.
 */
#include "server/admin/SecurityRights.h"

#include "platform/data/Connection.h"
#include "server/foundation/clsDatabase.h"
#include "tests/support/server/DataFolder.h"

#include <gtest/gtest.h>

using namespace marlbeck;

namespace {

// Node numbers of the rights tree, by the menu they stand for.
int nodeOf(int menu)
{
    // Nodes count from 1 and Positions from 0, hence the n - 1.
    for (int n = 1; n <= SecurityRights::NodeCount; ++n)
        if (SecurityRights::Positions[n - 1] == menu)
            return n;
    // 0 is no node, and RightsTicks ignores it, so a menu number absent from Positions makes a
    // check() do nothing.
    return 0;
}

// Shows the whole tree as one character per node, so a single comparison also catches a tick that
// strayed into another group.
QString ticksOf(const RightsTicks& t)
{
    QString s;
    for (int n = 1; n <= SecurityRights::NodeCount; ++n)
        s += t.ticked(n) ? u'1' : u'.';
    return s;
}

// Menus must lie from 1 to 70. For {5, 51, 52} the ones stand at indexes 4, 50 and 51, and the
// rest hold the fill character.
QString rightsFor(std::initializer_list<int> menus, QChar fill = u'0')
{
    QString s(70, fill);
    for (int m : menus)
        s[m - 1] = u'1';
    return s;
}

} // namespace

TEST(RightsTicks, GroupsFollowTheirTopNodeAndTheTopNodeFollowsItsGroup)
{
    RightsTicks t;
    // "Point Of Sales" carries Stock, Supplier, Department and Options both ways.
    t.check(nodeOf(3), true);
    for (int m : {3, 31, 32, 33, 34})
        EXPECT_TRUE(t.ticked(nodeOf(m))) << m;
    // Menu 2 heads another group and must not be touched by ticks in the group of menu 3.
    EXPECT_FALSE(t.ticked(nodeOf(2)));
    t.check(nodeOf(3), false);
    EXPECT_EQ(ticksOf(t), QString(23, u'.'));

    // "Cashier" alone ticks "Workstation"; unticking it with its two neighbours unticked unticks it again.
    t.check(nodeOf(22), true);
    EXPECT_TRUE(t.ticked(nodeOf(2)));
    // A tick travels up to the top node but not back down to the neighbours.
    EXPECT_FALSE(t.ticked(nodeOf(21)));
    t.check(nodeOf(23), true);
    t.check(nodeOf(22), false);
    EXPECT_TRUE(t.ticked(nodeOf(2))) << "Options still ticked";
    t.check(nodeOf(23), false);
    EXPECT_FALSE(t.ticked(nodeOf(2)));

    // Nodes outside the tree do nothing.
    t.check(0, true);
    // With 23 nodes, 24 is the first number past the end.
    t.check(24, true);
    EXPECT_EQ(ticksOf(t), QString(23, u'.'));
}

TEST(RightsTicks, SavingWritesSeventyCharactersAndKeepsTheOtherPositions)
{
    RightsTicks report;
    report.check(nodeOf(5), true);
    // Ticking menu 5 brings 51 and 52 with it, and an empty stored string counts as having no
    // characters to keep, so the remaining places are "0".
    const QString fresh = report.save(QString());
    EXPECT_EQ(fresh, rightsFor({5, 51, 52}));

    // A stored string of 30 characters: its non-right positions keep their characters, the rights positions take
    // the ticks, and from position 31 on the non-right positions hold "0".
    const QString shortStored = QString(30, u'x');
    const QString grown = report.save(shortStored);
    ASSERT_EQ(grown.size(), 70);
    // Position 5 must change from "x" to "1", while 51 and 52 lie past the 30 stored characters
    // and must still come out as "1".
    for (int p = 1; p <= 70; ++p) {
        const bool right = std::find(SecurityRights::Positions.begin(), SecurityRights::Positions.end(), p) !=
                           SecurityRights::Positions.end();
        const bool reportRight = p == 5 || p == 51 || p == 52;
        const QChar want = right ? (reportRight ? u'1' : u'0') : (p <= 30 ? u'x' : u'0');
        EXPECT_EQ(grown.at(p - 1), want) << p;
    }
    // A longer string is cut to 70.
    EXPECT_EQ(report.save(QString(90, u'1')).size(), 70);
}

TEST(RightsTicks, LoadingTicksAnyDigitButTheLogInOnlyAllowsOne)
{
    // The cases turn on index 20, the place of menu 21. A "2" there shows as ticked yet does not
    // allow the menu, an "x" does neither, and a string of 20 characters ends just before it.
    struct {
        QString stored;
        bool ticked21;
        bool allowed21;
    } cases[] = {
        {rightsFor({21}), true, true},
        {QString(20, u'0') + u'2' + QString(49, u'0'), true, false},
        {QString(20, u'0') + u'x' + QString(49, u'0'), false, false},
        {QString(20, u'1'), false, false}, // shorter than position 21
    };
    for (const auto& c : cases) {
        RightsTicks t;
        t.post(c.stored);
        EXPECT_EQ(t.ticked(nodeOf(21)), c.ticked21) << c.stored.toStdString();
        EXPECT_EQ(SecurityRights::Allows(c.stored, 21), c.allowed21) << c.stored.toStdString();
    }
    RightsTicks two;
    two.post(QString(20, u'0') + u'2' + QString(49, u'0'));
    // Loading and saving turns the "2" into "1", so a right that was merely shown as ticked
    // becomes one that Allows accepts.
    EXPECT_EQ(two.save(QString(20, u'0') + u'2' + QString(49, u'0')).at(20), u'1');
}

TEST(OperatorAccess, RefusesWhatWouldLeaveNobodyToReachThePasswordMenu)
{
    const QString all =
        rightsFor({1, 2, 3, 4, 5, 6, 11, 12, 21, 22, 23, 31, 32, 33, 34, 41, 42, 51, 52, 61, 62, 63, 64});
    const QString report = rightsFor({5, 51, 52});
    // Holds 63 without 6, the menu above it: a level needs both to count as a way to the password
    // menu.
    const QString noSetting = rightsFor({5, 63});
    const QString last = OperatorAccess::lastAdministratorMessage();
    // Levels: 1 every right, 2 Report only, 3 unused, 4 every right too; the second administrator is in level 4.
    const QList<OperatorAccess::Level> levels = {
        {1, "Administrator", all}, {2, "Clerks", report}, {3, "Empty", report}, {4, "Managers", all}};
    // The pairs are operator and level: operator 1 is in level 1 and operator 2 in level 2. The
    // second object adds operator 3 in level 4.
    const OperatorAccess alone({{1, 1}, {2, 2}}, levels);
    const OperatorAccess twoAdmins({{1, 1}, {2, 2}, {3, 4}}, levels);

    // An empty string means the change is accepted. A level in use is refused however many
    // administrators there are, while the last-administrator refusals vanish once operator 3 holds
    // the same rights. Operator 0 stands for one not yet stored, and level 99, which does not
    // exist, gives no rights.
    struct {
        const char* what;
        QString refusedAlone;
        QString refusedWithTwo;
        std::function<QString(const OperatorAccess&)> change;
    } cases[] = {
        {"delete a level in use", OperatorAccess::levelInUseMessage("Clerks"),
         OperatorAccess::levelInUseMessage("Clerks"), [](const OperatorAccess& a) { return a.refuseDeleteLevel(2); }},
        {"delete an unused level", {}, {}, [](const OperatorAccess& a) { return a.refuseDeleteLevel(3); }},
        {"delete the administrator", last, {}, [](const OperatorAccess& a) { return a.refuseDeleteOperator(1); }},
        {"delete a clerk", {}, {}, [](const OperatorAccess& a) { return a.refuseDeleteOperator(2); }},
        {"move the administrator to Report",
         last,
         {},
         [](const OperatorAccess& a) { return a.refuseSaveOperator(1, 2); }},
        {"move the administrator to a missing level",
         last,
         {},
         [](const OperatorAccess& a) { return a.refuseSaveOperator(1, 99); }},
        {"a new clerk", {}, {}, [](const OperatorAccess& a) { return a.refuseSaveOperator(0, 2); }},
        {"untick menu 63", last, {}, [&](const OperatorAccess& a) { return a.refuseSaveLevel(1, report); }},
        {"untick Setting but keep 63",
         last,
         {},
         [&](const OperatorAccess& a) { return a.refuseSaveLevel(1, noSetting); }},
        {"change the clerks' rights", {}, {}, [&](const OperatorAccess& a) { return a.refuseSaveLevel(2, all); }},
    };
    // The refuse methods are called on const objects and only answer, so the cases do not build on
    // one another and their order is free.
    for (const auto& c : cases) {
        EXPECT_EQ(c.change(alone), c.refusedAlone) << c.what;
        EXPECT_EQ(c.change(twoAdmins), c.refusedWithTwo) << c.what;
    }

    // A database that has no way in already may still be mended.
    const OperatorAccess none({{2, 2}}, levels);
    EXPECT_EQ(none.refuseDeleteOperator(2), QString());
    EXPECT_EQ(none.refuseSaveOperator(2, 1), QString());
}

TEST(OperatorAccess, ReadsTheStoredTables)
{
    // The new folder already holds operator 1 in level 1, which the first count below confirms;
    // the rows added here therefore use number 2.
    testing_support::DataFolder data;
    data.exec("INSERT INTO [(Security Level)] (LevelID, Level, SecurityString) VALUES (2, 'Clerks', ?)",
              {rightsFor({5})});
    data.exec("INSERT INTO [SETTING Password] (ID, UserName, Password, LevelID) VALUES (2, 'clerk', 'x', 2)");
    // Reads through a connection of its own, opened with the program's connection string, and not
    // through the helper that wrote the rows.
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());
    const OperatorAccess access = OperatorAccess::read(cn);
    EXPECT_EQ(access.operatorsOf(1), 1);
    EXPECT_EQ(access.operatorsOf(2), 1);
    EXPECT_EQ(access.refuseDeleteLevel(2), OperatorAccess::levelInUseMessage("Clerks"));
    // This answer depends on the stored rights strings as well as on the operators: the clerk's
    // level has menu 5 alone, which leaves operator 1 as the last administrator.
    EXPECT_EQ(access.refuseDeleteOperator(1), OperatorAccess::lastAdministratorMessage());
    EXPECT_EQ(access.refuseDeleteOperator(2), QString());
}
