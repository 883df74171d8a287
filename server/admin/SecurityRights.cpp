/*
 * Converts between a level's rights string and the ticks of the rights tree, and judges changes to
 * operators and levels before they are stored. RightsTicks loads with post, takes the user's ticks
 * through check and gives the new string with save. OperatorAccess works on lists in memory: a
 * change is tried on a copy, which is then compared with the stored state. Deleting a level is the
 * exception and only asks whether the level still has operators.
 */
#include "server/admin/SecurityRights.h"

#include "platform/data/Recordset.h"

namespace marlbeck {

namespace SecurityRights {

// Nodes 1 to 6 are their own tops; the others follow the tens digit of their menu number: node 22
// stands for menu 63 and belongs to top 6. The table must change together with Positions.
int GroupTop(int node)
{
    static constexpr int tops[NodeCount] = {1, 2, 3, 4, 5, 6, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6};
    return node >= 1 && node <= NodeCount ? tops[node - 1] : 0;
}

bool Allows(const QString& rights, int p)
{
    return p >= 1 && p <= rights.size() && rights.at(p - 1) == u'1';
}

bool ReachesPasswordMenu(const QString& rights)
{
    return Allows(rights, SettingMenu) && Allows(rights, PasswordMenu);
}

} // namespace SecurityRights

using namespace SecurityRights;

bool RightsTicks::ticked(int node) const
{
    return node >= 1 && node <= NodeCount && m_ticks[node - 1];
}

void RightsTicks::set(int node, bool on)
{
    if (node >= 1 && node <= NodeCount)
        m_ticks[node - 1] = on;
}

void RightsTicks::check(int node, bool on)
{
    const int top = GroupTop(node);
    if (top == 0)
        return;
    set(node, on);
    if (node == top) {
        for (int n = 7; n <= NodeCount; ++n)
            if (GroupTop(n) == top)
                set(n, on);
        return;
    }
    // The sub-menus start at node 7. With 7 and 8 ticked, unticking 8 leaves node 1 ticked;
    // unticking 7 as well clears it.
    bool any = false;
    for (int n = 7; n <= NodeCount; ++n)
        any = any || (GroupTop(n) == top && ticked(n));
    set(top, any);
}

void RightsTicks::post(const QString& rights)
{
    // Uses set, not check, so that a top node shows what is stored for it and not what its
    // sub-menus would imply. A string too short for a position leaves that node unticked.
    for (int n = 1; n <= NodeCount; ++n) {
        const int p = Positions[n - 1];
        const QChar c = p <= rights.size() ? rights.at(p - 1) : QChar(u'0');
        set(n, c >= u'1' && c <= u'9');
    }
}

QString RightsTicks::save(const QString& current) const
{
    // Cut or filled to 70 first, so that the positions written below exist: an empty string with
    // only node 22 ticked gives 70 characters with "1" at index 62 and "0" elsewhere.
    QString stored = current.left(StringLength);
    if (stored.size() < StringLength)
        stored += QString(StringLength - stored.size(), u'0');
    for (int n = 1; n <= NodeCount; ++n)
        stored[Positions[n - 1] - 1] = ticked(n) ? u'1' : u'0';
    return stored;
}

OperatorAccess::OperatorAccess(QList<Operator> operators, QList<Level> levels)
    : m_operators(std::move(operators)), m_levels(std::move(levels))
{
}

OperatorAccess OperatorAccess::read(const platform::ConnectionPtr& connection)
{
    OperatorAccess access;
    platform::Recordset operators;
    operators.Open(QStringLiteral("Select ID, LevelID, UserName from [SETTING Password]"), connection);
    for (; !operators.isEOF(); operators.MoveNext()) {
        const qint64 id = operators.Fields("ID").Value().toLong();
        access.m_operators.append({id, operators.Fields("LevelID").Value().toLong()});
        access.m_userNames.append({id, platform::displayText(operators.Fields("UserName").Value())});
    }
    platform::Recordset levels;
    levels.Open(QStringLiteral("Select LevelID, Level, SecurityString from [(Security Level)]"), connection);
    for (; !levels.isEOF(); levels.MoveNext())
        access.m_levels.append({levels.Fields("LevelID").Value().toLong(),
                                platform::displayText(levels.Fields("Level").Value()),
                                platform::displayText(levels.Fields("SecurityString").Value())});
    return access;
}

int OperatorAccess::operatorsOf(qint64 levelID) const
{
    int count = 0;
    for (const Operator& o : m_operators)
        count += o.levelID == levelID ? 1 : 0;
    return count;
}

// Compares with the names gathered by read; an object built from two lists holds none and finds no
// name taken.
bool OperatorAccess::userNameTaken(qint64 id, const QString& userName) const
{
    for (const auto& [other, name] : m_userNames)
        if (other != id && name.compare(userName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool OperatorAccess::administrators(const QList<Operator>& operators, const QList<Level>& levels) const
{
    for (const Operator& o : operators)
        for (const Level& l : levels)
            if (l.levelID == o.levelID && ReachesPasswordMenu(l.rights))
                return true;
    return false;
}

QString OperatorAccess::refuseIfLosesAdministrators(const QList<Operator>& operators, const QList<Level>& levels) const
{
    // Only a change that takes the last way in away is refused: a database that has none already (written
    // before this rule) may still be mended.
    if (administrators(m_operators, m_levels) && !administrators(operators, levels))
        return lastAdministratorMessage();
    return {};
}

// The in-use test is enough: a level without operators lets nobody in, so deleting it cannot take
// the last way in away. An unknown level is not refused.
QString OperatorAccess::refuseDeleteLevel(qint64 levelID) const
{
    for (const Level& l : m_levels)
        if (l.levelID == levelID && operatorsOf(levelID) > 0)
            return levelInUseMessage(l.name);
    return {};
}

QString OperatorAccess::refuseDeleteOperator(qint64 id) const
{
    QList<Operator> after;
    for (const Operator& o : m_operators)
        if (o.id != id)
            after.append(o);
    return refuseIfLosesAdministrators(after, m_levels);
}

QString OperatorAccess::refuseSaveOperator(qint64 id, qint64 levelID) const
{
    // An id that is 0 or not found is appended as a new operator. That never leads to a refusal,
    // since the others keep their levels.
    QList<Operator> after = m_operators;
    bool found = false;
    for (Operator& o : after)
        if (id != 0 && o.id == id) {
            o.levelID = levelID;
            found = true;
        }
    if (!found)
        after.append({id, levelID});
    return refuseIfLosesAdministrators(after, m_levels);
}

// A levelID not in the list changes nothing in the copy, so a new level is let through.
QString OperatorAccess::refuseSaveLevel(qint64 levelID, const QString& rights) const
{
    QList<Level> after = m_levels;
    for (Level& l : after)
        if (l.levelID == levelID)
            l.rights = rights;
    return refuseIfLosesAdministrators(m_operators, after);
}

QString OperatorAccess::levelInUseMessage(const QString& name)
{
    return QStringLiteral("The Security Level %1 is still given to operators and cannot be deleted !").arg(name);
}

QString OperatorAccess::lastAdministratorMessage()
{
    return QStringLiteral("At least one operator must keep the right to the Password menu !");
}

} // namespace marlbeck
