/*
 * Keeps one record per machine name and words the notice from it on demand. Both event methods
 * fetch the record through rtnName, which creates it if absent, then update its holder and locked
 * addresses; Lines composes the sentences from that state.
 */
#include "server/connections/NamesUsedTwice.h"

#include "platform/runtime/Regional.h"
#include "platform/runtime/Text.h"

namespace marlbeck {

// The reference points into m_names, so use it before another name is inserted, which may move the
// entries.
NamesUsedTwice::Name& NamesUsedTwice::rtnName(const QString& Caption, const QString& MachineName)
{
    const QString key = platform::upperCase(MachineName);
    // Must precede the m_names[key] access, which inserts the key; afterwards a new name would
    // never reach m_order.
    if (!m_names.contains(key))
        m_order << key;
    Name& name = m_names[key];
    name.Caption = Caption;
    name.MachineName = MachineName;
    return name;
}

void NamesUsedTwice::SecondPC(const QString& Caption, const QString& MachineName, const QString& MachineIP,
                              const QString& HolderIP)
{
    Name& name = rtnName(Caption, MachineName);
    name.HolderIP = HolderIP;
    // An address is either holder or locked, not both; an earlier HandOver sentence stays.
    name.Locked.removeAll(HolderIP);
    if (!name.Locked.contains(MachineIP))
        name.Locked << MachineIP;
}

void NamesUsedTwice::HandedOver(const QString& Caption, const QString& MachineName, const QString& FromIP,
                                const QString& ToIP, platform::Date When)
{
    Name& name = rtnName(Caption, MachineName);
    name.HolderIP = ToIP;
    // The PC that took it is the one its commands go to; the one that went is no longer kept locked by anyone.
    name.Locked.removeAll(ToIP);
    name.Locked.removeAll(FromIP);
    name.HandOver = QStringLiteral("At ") + platform::Regional::current().longTime(When) + u' ' + Caption +
                    QStringLiteral(" went over from the PC at ") + FromIP +
                    QStringLiteral(", no longer connected, to the PC at ") + ToIP + QStringLiteral(". ");
}

QString NamesUsedTwice::rtnLine(const Name& name)
{
    // HandOver is empty until a hand-over, and otherwise brings its own closing ". ".
    QString line = name.HandOver + QStringLiteral("Two PCs use the name ") + name.MachineName + QStringLiteral(": ") +
                   name.Caption + QStringLiteral("'s commands go to the PC at ") + name.HolderIP;
    if (name.Locked.isEmpty())
        return line + u'.';
    if (name.Locked.size() == 1)
        return line + QStringLiteral(", and the PC at ") + name.Locked.first() + QStringLiteral(" is kept locked.");
    // At least two addresses remain here: A, B, C reads "A, B and C".
    return line + QStringLiteral(", and the PCs at ") +
           name.Locked.first(name.Locked.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           name.Locked.last() + QStringLiteral(" are kept locked.");
}

QStringList NamesUsedTwice::Lines() const
{
    QStringList lines;
    for (const QString& key : m_order)
        lines << rtnLine(m_names.value(key));
    return lines;
}

} // namespace marlbeck
