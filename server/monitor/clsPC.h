#pragma once

#include "server/monitor/PCTypes.h"
#include "server/monitor/clsBilling.h"

#include "platform/net/Winsock.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

#include <QString>

#include <memory>
#include <vector>

namespace marlbeck {

class clsRecovery;

// The runtime record of one workstation: its identity from the workstation table, its connection, the running
// session and the goods billed to it. The record never writes the file: its bill (clsBill) writes each change of
// the session and the lines to the recovery file first, then to the record.
class clsPC {
public:
    using BillingList = std::vector<std::shared_ptr<clsBilling>>;

    // The PC number whose bill lines the record holds; setting it loads them afresh from the recovery file (read by
    // `Recovery` where one is given).
    qint16 ActivePC() const { return m_activePC; }
    void setActivePC(qint16 vData);
    void setActivePC(qint16 vData, clsRecovery& Recovery);
    qint16 Index() const { return m_index; }
    void setIndex(qint16 vData) { m_index = vData; }
    QString MachineName() const { return m_machineName; }
    void setMachineName(const QString& vData) { m_machineName = vData; }
    QString MachineIP() const { return m_machineIP; }
    void setMachineIP(const QString& vData) { m_machineIP = vData; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& vData) { m_caption = vData; }
    // The policy name stored for the workstation; the charge always uses the policy in force.
    QString Policy() const { return m_policy; }
    void setPolicy(const QString& vData) { m_policy = vData; }
    bool MarkAsDamaged() const { return m_markAsDamaged; }
    void setMarkAsDamaged(bool vData) { m_markAsDamaged = vData; }
    // The connection of the workstation's client; none until the client identifies itself.
    platform::WinsockPtr ActiveWinsock() const { return m_activeWinsock; }
    void setActiveWinsock(const platform::WinsockPtr& vData) { m_activeWinsock = vData; }
    PayMethodEnum PayMethod() const { return m_payMethod; }
    void setPayMethod(PayMethodEnum vData) { m_payMethod = vData; }
    PCStatus Status() const { return m_status; }
    void setStatus(PCStatus vData) { m_status = vData; }
    MembershipEnum Membership() const { return m_membership; }
    void setMembership(MembershipEnum vData) { m_membership = vData; }
    QString MemberCode() const { return m_memberCode; }
    void setMemberCode(const QString& vData) { m_memberCode = vData; }
    platform::Currency PrepaidedCredit() const { return m_prepaidedCredit; }
    void setPrepaidedCredit(platform::Currency vData) { m_prepaidedCredit = vData; }
    platform::Date StartTime() const { return m_startTime; }
    void setStartTime(platform::Date vData) { m_startTime = vData; }
    // Zero while the session runs.
    platform::Date EndTime() const { return m_endTime; }
    void setEndTime(platform::Date vData) { m_endTime = vData; }
    // Whether the workstation is to be locked, as the counter last told it: a workstation starts locked, an opened
    // session or the operator's Unlock unlocks it, the operator's Lock and the reset after payment lock it. A client
    // that comes back on a new connection gets this state again.
    bool Locked() const { return m_locked; }
    void setLocked(bool vData) { m_locked = vData; }

    // Minutes used so far: minute boundaries crossed from the start time to the clock's now (seconds ignored).
    qint32 TotalTime() const;
    qint32 TotalHour() const;
    qint32 TotalMinute() const;

    // The usage charge up to this moment for a membership kind, from the normal hourly rate of the policy in
    // force, rounded to one decimal with ties to the even digit; 0 for a kind other than member or non-member.
    // A rate text that is not a number raises a type mismatch.
    platform::Currency TotalUsage(MembershipEnum Membership) const;

    // The sum of the goods billed, kept by the windows that add or remove lines.
    platform::Currency TotalPurchased() const { return m_totalPurchased; }
    void setTotalPurchased(platform::Currency vData) { m_totalPurchased = vData; }

    // Appends a line; an empty code appends a line with every field at its default.
    std::shared_ptr<clsBilling> NewBilling(const QString& Code, const QString& Description,
                                           platform::Currency CostPrice, platform::Currency SellingPrice, qint32 Unit);
    // The line at a position from 1; error 9 when there is none.
    std::shared_ptr<clsBilling> PurchasedItem(qint32 Index) const;
    qint32 BillingCount() const { return qint32(m_billings.size()); }
    // Removes the line at a position from 1; the later lines move down. Error 9 when there is none.
    void RemoveBilling(qint32 Index);

    // The lines in order.
    BillingList::const_iterator begin() const { return m_billings.begin(); }
    BillingList::const_iterator end() const { return m_billings.end(); }

private:
    qint16 m_activePC = 0;
    qint16 m_index = 0;
    QString m_machineName;
    QString m_machineIP;
    QString m_caption;
    QString m_policy;
    bool m_markAsDamaged = false;
    platform::WinsockPtr m_activeWinsock;
    PayMethodEnum m_payMethod = pmPlayAndPay;
    PCStatus m_status = pcAvailable;
    MembershipEnum m_membership = MembershipEnum(0);
    QString m_memberCode;
    platform::Currency m_prepaidedCredit;
    platform::Date m_startTime;
    platform::Date m_endTime;
    bool m_locked = true;
    platform::Currency m_totalPurchased;
    BillingList m_billings;
};

} // namespace marlbeck
