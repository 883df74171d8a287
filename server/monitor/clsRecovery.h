#pragma once

#include "server/monitor/PCTypes.h"
#include "server/monitor/clsBilling.h"

#include "common/clsINI.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

#include <QString>

#include <vector>

namespace marlbeck {

// Typed access to the crash-recovery file "Recovery.log": the session line of every workstation in
// [Status] and its bill in a section of its own. Nothing is kept here: each Get reads the file and each
// Let writes one key at once, so any number of instances may work on the file in turn.
class clsRecovery {
public:
    // Overwrites one key of any profile file with ReplaceData (the key stays).
    void Delete(const QString& FilePath, const QString& Section, const QString& Key, const QString& ReplaceData);

    PCStatus RecoveryStatus(qint16 Index);
    void setRecoveryStatus(qint16 Index, PCStatus vData);
    platform::Date RecoveryStartTime(qint16 Index);
    void setRecoveryStartTime(qint16 Index, platform::Date vData);
    platform::Date RecoveryEndTime(qint16 Index);
    void setRecoveryEndTime(qint16 Index, platform::Date vData);
    QString RecoveryMemberCode(qint16 Index);
    void setRecoveryMemberCode(qint16 Index, const QString& vData);
    platform::Currency RecoveryPrepaidedCredit(qint16 Index);
    void setRecoveryPrepaidedCredit(qint16 Index, platform::Currency vData);

    // Empties one bill line; the later lines stay where they are.
    void DeleteBilling(qint16 PCIndex, qint16 BillingIndex);

    platform::Currency TOTAL(qint16 PCIndex);
    void setTOTAL(qint16 PCIndex, platform::Currency vData);
    QString Code(qint16 PCIndex, qint16 BillingIndex);
    void setCode(qint16 PCIndex, qint16 BillingIndex, const QString& vData);
    QString Description(qint16 PCIndex, qint16 BillingIndex);
    void setDescription(qint16 PCIndex, qint16 BillingIndex, const QString& vData);
    platform::Currency CostPrice(qint16 PCIndex, qint16 BillingIndex);
    void setCostPrice(qint16 PCIndex, qint16 BillingIndex, platform::Currency vData);
    platform::Currency SellingPrice(qint16 PCIndex, qint16 BillingIndex);
    void setSellingPrice(qint16 PCIndex, qint16 BillingIndex, platform::Currency vData);
    qint32 Unit(qint16 PCIndex, qint16 BillingIndex);
    void setUnit(qint16 PCIndex, qint16 BillingIndex, qint32 vData);

    // The bill of a PC in one read of the file: lines 1, 2, 3 ... up to the first whose code is empty, each
    // as Code, Description, Unit, CostPrice and SellingPrice would read it (a failure is traced the same way).
    std::vector<clsBilling> Billings(qint16 PCIndex);

    // The template of a field line that does not exist yet: eight empty fields.
    static constexpr const char* EmptyLine = "|||||||";

private:
    QString GetRecovery(qint16 Index, qint16 Column);
    void SetRecovery(const QString& NewValue, qint16 Index, qint16 Column);
    QString GetBilling(qint16 PCIndex, qint16 BillingIndex, qint16 Column);
    void SetBilling(const QString& NewValue, qint16 PCIndex, qint16 BillingIndex, qint16 Column);

    // The whole value of a key, without the 254-character cut of the settings-file access, so a long bill
    // line keeps its last fields.
    QString rtnReadValue(const QString& Section, const QString& Key);

    common::clsINI m_ini;
};

} // namespace marlbeck
