#pragma once

#include "platform/data/Connection.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>

namespace marlbeck {

// The rights of a security level: one character per menu number, "1" allowed. The rights tree has 23 nodes, one
// per filled entry of the menu table, in its order; node n keeps its tick at the menu number of entry n.
namespace SecurityRights {

inline constexpr int NodeCount = 23;
inline constexpr int StringLength = 70;
// The menu number (= position in the rights string) of each node, node 1 first.
inline constexpr std::array<int, NodeCount> Positions = {1,  2,  3,  4,  5,  6,  11, 12, 21, 22, 23, 31,
                                                         32, 33, 34, 41, 42, 51, 52, 61, 62, 63, 64};
// The menu of this window and its main menu: an operator whose level allows both can still reach it.
inline constexpr int PasswordMenu = 63;
inline constexpr int SettingMenu = 6;

// The top node (1 to 6) of node n's group; 0 outside 1 to 23.
int GroupTop(int node);

// Whether a rights string allows menu p, as the log-in reads it: only "1" counts.
bool Allows(const QString& rights, int p);
// Whether a rights string lets its operators reach the operators and security levels window.
bool ReachesPasswordMenu(const QString& rights);

} // namespace SecurityRights

// The ticks of the rights tree, kept apart from the tree that shows them.
class RightsTicks {
public:
    bool ticked(int node) const; // false outside 1 to 23
    // Sets a tick as the user's tick does: a top node carries its sub-menus with it; a sub-menu ticks its top
    // node while any sub-menu of the group is ticked and unticks it when none is. Nothing outside 1 to 23.
    void check(int node, bool on);
    // Sets one tick alone, as loading a string does.
    void set(int node, bool on);

    // Loads a rights string: a node is ticked when the character at its position is a digit 1 to 9.
    void post(const QString& rights);
    // The rights string to store: 70 characters; the positions of the nodes take the ticks ("1" or "0"), every
    // other position keeps the character of `current`, or "0" past its end.
    QString save(const QString& current) const;

private:
    std::array<bool, SecurityRights::NodeCount> m_ticks{};
};

// The operators and levels as stored, to tell whether a change would leave nobody able to reach the operators
// window: with no such operator, every log-in gets no rights or fails, and the window is never reached again.
class OperatorAccess {
public:
    struct Operator {
        qint64 id = 0;
        qint64 levelID = 0;
    };
    struct Level {
        qint64 levelID = 0;
        QString name;
        QString rights;
    };

    OperatorAccess() = default;
    OperatorAccess(QList<Operator> operators, QList<Level> levels);
    // Reads both tables through the connection.
    static OperatorAccess read(const platform::ConnectionPtr& connection);

    // The number of operators of a level.
    int operatorsOf(qint64 levelID) const;
    // Whether an operator other than `id` (0: a new one) logs in by this user name, in any case of its letters.
    bool userNameTaken(qint64 id, const QString& userName) const;

    // Each returns the message to show when the change must be refused, or an empty text when it may go on.
    QString refuseDeleteLevel(qint64 levelID) const;
    QString refuseDeleteOperator(qint64 id) const;
    // id 0: a new operator.
    QString refuseSaveOperator(qint64 id, qint64 levelID) const;
    QString refuseSaveLevel(qint64 levelID, const QString& rights) const;

    static QString levelInUseMessage(const QString& name);
    static QString lastAdministratorMessage();

private:
    bool administrators(const QList<Operator>& operators, const QList<Level>& levels) const;
    QString refuseIfLosesAdministrators(const QList<Operator>& operators, const QList<Level>& levels) const;

    QList<Operator> m_operators;
    QList<Level> m_levels;
    // The user name of each operator read, by ID.
    QList<QPair<qint64, QString>> m_userNames;
};

} // namespace marlbeck
