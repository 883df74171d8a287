#pragma once

#include "common/clsINI.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace marlbeck {

enum SchemeEnum : qint32 { scNormalRate = 1, scDailyByHour = 2, scDailyByPeriod = 3, scWeekly = 4 };
// A workstation without a session holds 0.
enum MembershipEnum : qint32 { mbNonMember = 1, mbMember = 2 };
enum DailySchemeTypeEnum : qint32 { dsByHour = 0, dsByPeriod = 1 };
enum PayMethodEnum : qint32 { pmPlayAndPay = 0, pmDeposit = 1, pmPrepaid = 2 };

// The two rates of one entry of a scheme, as the policy file keeps them.
struct RatePair {
    platform::Variant member;
    platform::Variant nonMember;
};

// One period of the daily scheme by period: its row (1 to 9), its times and its rates.
struct PeriodRates {
    int row = 0;
    platform::Variant start;
    platform::Variant end;
    RatePair rates;
};

// The rate-policy store: the policy list and the policy in force in [Policies] of Corda.ini, and the rates,
// schemes and settings of the policy file named by PolicyFilePath. Nothing is cached but Scheme and
// Membership, so every instance sees the others' writes at its next read. Every write returns whether it
// was stored: false for a refused name or a file that refused the write, each told to the operator.
class clsPolicy {
public:
    // The store's name rule: no "|", "/", "\\", ":", ".." or control character, no blank at either end, a name
    // the settings file gives back as typed (no enclosing quotes, only characters of its code page), and one whose
    // file name fits the system's 255 bytes.
    static bool SafeName(const QString& name);
    // The message that refuses a name by the rule it breaks; empty for a safe name (the empty name included).
    static QString NameFault(const QString& name);
    // Whether AddPolicy would take the name or find it already listed; a name it would refuse for its
    // characters or for the length of the list gets the store's message here, and false.
    bool CheckNewName(const QString& Policy);

    // The name of the policy in force ("Default" when none is stored).
    QString PolicyDefault();
    bool setPolicyDefault(const QString& vData);
    // The Index-th name of the list, from 1; the empty text past the last name or for an index below 1.
    QString PolicyList(int Index);
    bool AddPolicy(const QString& Policy);
    bool DeletePolicy(const QString& Policy);
    // Renames the policy's file and then its list entry; neither changes when the other cannot.
    bool RenamePolicy(const QString& Policy, const QString& NewName);

    // The settings of one key each, read and written as the settings table in clsPolicy.cpp says.
    enum class Setting {
        UseDailyScheme,
        UseWeeklyScheme,
        UseTotalDiscount,
        DailySchemeType,
        PayMethod,
        MinimumCharge,
        RoundUp,
        TotalDiscountPercent
    };

    bool UseDailyScheme() { return readSetting(Setting::UseDailyScheme).toBool(); }
    bool setUseDailyScheme(bool vData) { return writeSetting(Setting::UseDailyScheme, vData); }
    bool UseWeeklyScheme() { return readSetting(Setting::UseWeeklyScheme).toBool(); }
    bool setUseWeeklyScheme(bool vData) { return writeSetting(Setting::UseWeeklyScheme, vData); }
    bool UseTotalDiscount() { return readSetting(Setting::UseTotalDiscount).toBool(); }
    bool setUseTotalDiscount(bool vData) { return writeSetting(Setting::UseTotalDiscount, vData); }
    DailySchemeTypeEnum DailySchemeType()
    {
        return DailySchemeTypeEnum(readSetting(Setting::DailySchemeType).toLong());
    }
    bool setDailySchemeType(qint32 vData) { return writeSetting(Setting::DailySchemeType, vData); }
    PayMethodEnum PayMethod() { return PayMethodEnum(readSetting(Setting::PayMethod).toLong()); }
    bool setPayMethod(qint32 vData) { return writeSetting(Setting::PayMethod, vData); }

    // Held by the instance (0 when created): what ChargeRate uses when it is given 0.
    qint32 Scheme() const { return m_scheme; }
    void setScheme(qint32 NewData) { m_scheme = NewData; }
    qint32 Membership() const { return m_membership; }
    void setMembership(qint32 NewData) { m_membership = NewData; }

    // The start and end time of a period as text; null when the period is not stored.
    platform::Variant PeriodStart(int Index);
    bool setPeriodStart(int Index, const platform::Variant& vData);
    platform::Variant PeriodEnd(int Index);
    bool setPeriodEnd(int Index, const platform::Variant& vData);

    platform::Currency MinimumCharge() { return readSetting(Setting::MinimumCharge).toCurrency(); }
    bool setMinimumCharge(platform::Currency vData) { return writeSetting(Setting::MinimumCharge, vData); }
    // The round-up digits as stored ("-1" when none).
    platform::Variant RoundUp() { return readSetting(Setting::RoundUp); }
    bool setRoundUp(const platform::Variant& vData) { return writeSetting(Setting::RoundUp, vData); }

    // The rate text of one entry of a scheme for a membership kind; empty when none is stored. A Scheme or
    // Membership of 0 stands for the instance's own value, which the by-reference form hands back.
    platform::Variant ChargeRate(int Index, int& Scheme, int& Membership);
    platform::Variant ChargeRate(int Index, const int& Scheme, const int& Membership);
    bool setChargeRate(int Index, int Scheme, int Membership, const platform::Variant& vData);

    double TotalDiscountPercent() { return readSetting(Setting::TotalDiscountPercent).toDouble(); }
    bool setTotalDiscountPercent(double vData) { return writeSetting(Setting::TotalDiscountPercent, vData); }

    // The rate policy editor's saves: each stores all its keys in one replacement of the policy file, or none when
    // the file refuses it (traced, false).
    bool SaveNormalRates(const RatePair& rates);
    bool SaveRounding(platform::Currency minimum, const platform::Variant& roundUp);
    bool SaveDailyChoice(bool use, qint32 type);
    bool SaveDiscount(bool use, double percent);
    // Hours 1 to 9 in order; `following`, the rates of the "Following Hours" row, also as the scheme's entry 0.
    bool SaveDailyByHour(bool use, const QList<RatePair>& hours, const std::optional<RatePair>& following);
    bool SaveDailyByPeriod(bool use, const QList<PeriodRates>& periods);
    // Monday to Sunday in order; no days store the flag alone.
    bool SaveWeekly(bool use, const QList<RatePair>& days);

    // Several writes of the policy file as one: after BeginChanges the writes are kept (and seen by this
    // instance's reads) until CommitChanges stores them all in one replacement of the file, or none when the file
    // refuses it (traced, false); CancelChanges drops them.
    void BeginChanges();
    bool CommitChanges();
    void CancelChanges();

private:
    // The writes `writes` makes, stored together (the editor's saves above).
    bool saveTogether(const std::function<void()>& writes);
    // One setting through its table entry: read and converted (its type's empty value when it cannot be, traced
    // under the accessor's name), or converted and written.
    platform::Variant readSetting(Setting Which);
    bool writeSetting(Setting Which, const platform::Variant& vData);
    platform::Variant readPeriodTime(int Index, int field, const QString& member);
    bool writePeriodTime(int Index, int field, const QString& member, const platform::Variant& vData);

    // The list of policy names in the settings file (separated by "|", as stored) and its writing.
    QString storedPolicies();
    bool writePolicies(const QString& list);
    QString readPolicyFile(const QString& section, const QString& key, const QString& defaultText);
    bool writePolicyFile(const QString& section, const QString& key, const platform::Variant& value);

    struct Pending;
    std::shared_ptr<Pending> m_pending;
    qint32 m_scheme = 0;
    qint32 m_membership = 0;
    common::clsINI m_ini;
};

// The program-wide store, created at first use; ReleaseCurrentPolicy ends it (the main window's close),
// and a later use starts with Scheme and Membership at 0.
clsPolicy& CurrentPolicy();
void ReleaseCurrentPolicy();

} // namespace marlbeck
