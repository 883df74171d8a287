#pragma once

#include "platform/runtime/Date.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace marlbeck {

// What the operator's "Network" notice says of the machine names that two PCs use: one line a name, which says where
// the commands of that name's workstation go now and which PCs of the name are kept locked, and, once the workstation
// has gone over from one PC to another, when and from which to which. A change replaces the name's line, so the
// notice never keeps a line that an event has made untrue.
class NamesUsedTwice {
public:
    // A PC at MachineIP came under MachineName, the name of the workstation Caption, whose commands go to the PC at
    // HolderIP; it is kept locked.
    void SecondPC(const QString& Caption, const QString& MachineName, const QString& MachineIP,
                  const QString& HolderIP);
    // The workstation Caption of MachineName went over at When from the PC at FromIP, no longer connected, to the PC
    // at ToIP.
    void HandedOver(const QString& Caption, const QString& MachineName, const QString& FromIP, const QString& ToIP,
                    platform::Date When);

    // The lines, a name each, in the order the names first came.
    QStringList Lines() const;

private:
    struct Name {
        QString Caption;
        QString MachineName;
        QString HolderIP;
        QStringList Locked;
        QString HandOver;
    };
    Name& rtnName(const QString& Caption, const QString& MachineName);
    static QString rtnLine(const Name& name);

    QStringList m_order;
    QHash<QString, Name> m_names;
};

} // namespace marlbeck
