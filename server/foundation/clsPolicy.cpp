#include "server/foundation/clsPolicy.h"

#include "platform/runtime/ProgramWide.h"
#include "common/Trap.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Text.h"
#include "server/foundation/ProgramPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <memory>

namespace marlbeck {

using platform::Variant;

namespace {

const QString kSep = QStringLiteral("|");
const QString kPolicies = QStringLiteral("Policies");
const QString kList = QStringLiteral("List");
const QString kPeriodSection = QStringLiteral("DailySchemeByPeriod");
// Longer values are read cut (the settings-file rule), so a longer list would lose names when written back.
constexpr int kListLimit = 254;

const QString kDuplicateName = QStringLiteral("Duplicated Policy Name in current system.");
// The refusals of a name, each by the rule it broke.
const QString kInvalidName = QStringLiteral("Invalid Policy Name. ");
const QString kNameEmpty = kInvalidName + QStringLiteral("A policy name can not be empty.");
const QString kNameBlank = kInvalidName + QStringLiteral("A policy name can not begin or end with a blank.");
const QString kNameQuoted =
    kInvalidName + QStringLiteral("A policy name can not begin and end with quotes: the settings file drops them.");
const QString kNameCharacter = kInvalidName + QStringLiteral("A policy name can not contain \"%1\".");
const QString kNameControl = kInvalidName + QStringLiteral("A policy name can not contain control characters.");
const QString kNameCodePage = kInvalidName + QStringLiteral("The settings file cannot hold \"%1\".");
const QString kNameLong = kInvalidName + QStringLiteral("A policy name can not be longer than a file name can hold.");
// A file name holds at most this many bytes, as the system writes it.
constexpr int kFileNameLimit = 255;
// The refusals of a file, told where the operator changed something.
const QString kPolicyFileRefused = QStringLiteral("The policy file %1 cannot be written, so the change was not kept.");
const QString kSettingsRefused =
    QStringLiteral("The settings file Corda.ini cannot be written, so the change was not kept.");
const QString kListFull = QStringLiteral("The policy list is full. Delete a policy or choose a shorter name.");
const QString kInvalidSymbol = QStringLiteral("Invalid symbol use of  '|'");
const QString kInvalidTime = QStringLiteral("The Time format are different with your Regional Setting Time Format");

constinit platform::ProgramObject<clsPolicy> policyObject{"CurrentPolicy"};

void refuse(const QString& text)
{
    platform::MsgBox(text, platform::Msg::OKOnly | platform::Msg::Critical, QStringLiteral("Policy"));
}

// A write a file refused: the operator is told that the change was not kept.
bool toldIfRefused(bool written, const QString& refusal)
{
    if (!written)
        platform::MsgBox(refusal, platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("Policy"));
    return written;
}

bool toldIfPolicyFileRefused(bool written)
{
    return toldIfRefused(written, kPolicyFileRefused.arg(QFileInfo(PolicyFilePath()).fileName()));
}

// Refuses a name that breaks a rule, with the rule's message; true for a safe one.
bool safeName(const QString& name)
{
    const QString fault = clsPolicy::NameFault(name);
    if (!fault.isEmpty())
        refuse(fault);
    return fault.isEmpty();
}

// Whether a name stands in the list, from its first entry on.
bool listHolds(const QString& list, const QString& name)
{
    const QStringList entries = list.split(kSep);
    for (int i = 1; i < entries.size(); ++i)
        if (entries[i] == name)
            return true;
    return false;
}

// A list edited by hand may lack its closing separator; its last name must survive what follows.
QString closedList(const QString& list)
{
    return list.isEmpty() || list.endsWith(kSep) ? list : list + kSep;
}

QString policyFile(const QString& name)
{
    return platform::App::file(QStringLiteral("\\Data\\") + name + QStringLiteral(".chr"));
}

QString valueText(const Variant& v)
{
    return platform::displayText(v);
}

// The regional currency form of a value; text that is no amount stays as it is.
QString currencyFormat(const Variant& v)
{
    const platform::Regional& r = platform::Regional::current();
    if (v.isNull() || v.isEmpty())
        return QString();
    if (v.isString()) {
        const auto amount = r.parseCurrency(v.toString());
        return amount ? r.currencyText(*amount) : v.toString();
    }
    return r.currencyText(v.toCurrency());
}

// A weekly adjustment: the sign found anywhere, then the amount after the first character in currency form.
// When writing, an unsigned amount counts as a surcharge.
QString signedAdjustment(const QString& text, bool writing)
{
    if (text.contains('+'))
        return '+' + currencyFormat(text.mid(1));
    if (text.contains('-'))
        return '-' + currencyFormat(text.mid(1));
    if (!writing || text.isEmpty())
        return text; // an emptied cell stays empty rather than becoming a lone sign
    return '+' + currencyFormat(text);
}

// The section and key of one rate record; false for an unknown scheme.
bool rateKey(int Index, int Scheme, QString& section, QString& key)
{
    const QString n = QString::number(Index);
    switch (Scheme) {
    case scNormalRate:
        section = QStringLiteral("Normal"), key = QStringLiteral("Normal");
        return true;
    case scDailyByHour:
        section = QStringLiteral("DailySchemeByHour"), key = QStringLiteral("Hour") + n;
        return true;
    case scDailyByPeriod:
        section = kPeriodSection, key = QStringLiteral("Period") + n;
        return true;
    case scWeekly:
        section = QStringLiteral("WeeklyScheme"), key = QStringLiteral("Day") + n;
        return true;
    default:
        return false;
    }
}

const QString& fieldOf(const QStringList& fields, int field)
{
    if (field >= fields.size())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return fields[field];
}

} // namespace

clsPolicy& CurrentPolicy()
{
    return policyObject();
}

void ReleaseCurrentPolicy()
{
    policyObject.release();
}

// ---- the policy list and the policy in force ----

// A name is a list entry and the first part of a file name: nothing that breaks either may pass. The name of the
// policy in force is read back trimmed, so a name with blanks at its ends would name another policy's file.
bool clsPolicy::SafeName(const QString& name)
{
    return NameFault(name).isEmpty();
}

QString clsPolicy::NameFault(const QString& name)
{
    if (name != name.trimmed())
        return kNameBlank;
    // The settings file must give the name back as typed: it drops one pair of enclosing quotes, and a character
    // its code page lacks comes back as "?" (two such names would become one, the policy in force another's file).
    if (name.size() >= 2 &&
        ((name.startsWith(u'"') && name.endsWith(u'"')) || (name.startsWith(u'\'') && name.endsWith(u'\''))))
        return kNameQuoted;
    for (const QChar c : name) {
        if (c == '|' || c == '/' || c == '\\' || c == ':')
            return kNameCharacter.arg(c);
        if (c.category() == QChar::Other_Control)
            return kNameControl;
        if (platform::fromAnsi(platform::toAnsi(QString(c))) != QString(c))
            return kNameCodePage.arg(c);
    }
    if (name.contains(QStringLiteral("..")))
        return kNameCharacter.arg(QStringLiteral(".."));
    if (QFile::encodeName(name + QStringLiteral(".chr")).size() > kFileNameLimit)
        return kNameLong;
    return QString();
}

bool clsPolicy::CheckNewName(const QString& Policy)
{
    bool accepted = false;
    common::trap(QStringLiteral("clsPolicy.CheckNewName(Policy)"),
                 [&] {
                     if (Policy.isEmpty())
                         return refuse(kNameEmpty);
                     if (!safeName(Policy))
                         return;
                     const QString list = closedList(storedPolicies());
                     if (!listHolds(list, Policy) &&
                         (list.isEmpty() ? kSep : list).size() + Policy.size() + 1 > kListLimit)
                         return refuse(kListFull);
                     accepted = true;
                 },
                 {Policy});
    return accepted;
}

QString clsPolicy::PolicyDefault()
{
    QString result;
    common::trap(QStringLiteral("clsPolicy.PolicyDefault"), [&] {
        result = m_ini.ReadINI(SettingsFilePath(), kPolicies, QStringLiteral("Default"), QStringLiteral("Default"))
                     .trimmed();
    });
    return result;
}

bool clsPolicy::setPolicyDefault(const QString& vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsPolicy.PolicyDefault(vData)"),
                 [&] {
                     // The name becomes the policy file's name; the empty name stays allowed (the editor's "Open" with
                     // nothing selected stores it).
                     if (!safeName(vData))
                         return;
                     written =
                         toldIfRefused(m_ini.WriteINI(SettingsFilePath(), kPolicies, QStringLiteral("Default"), vData),
                                       kSettingsRefused);
                 },
                 {vData});
    return written;
}

QString clsPolicy::PolicyList(int Index)
{
    QString result;
    common::trap(QStringLiteral("clsPolicy.PolicyList(Index)"),
                 [&] {
                     const QString list = storedPolicies();
                     if (list.isEmpty())
                         return;
                     const QStringList entries = list.split(kSep);
                     if (Index >= 1 && Index < entries.size())
                         result = entries[Index];
                 },
                 {Index});
    return result;
}

bool clsPolicy::AddPolicy(const QString& Policy)
{
    bool written = false;
    common::trap(QStringLiteral("clsPolicy.AddPolicy(Policy)"),
                 [&] {
                     // The empty name meets the empty piece after the closing separator: a duplicate.
                     if (!safeName(Policy))
                         return;
                     QString list = closedList(storedPolicies());
                     if (list.isEmpty())
                         list = kSep;
                     if (listHolds(list, Policy))
                         return refuse(kDuplicateName);
                     const QString added = list + Policy + kSep;
                     if (added.size() > kListLimit)
                         return refuse(kListFull);
                     written = writePolicies(added);
                 },
                 {Policy});
    return written;
}

bool clsPolicy::DeletePolicy(const QString& Policy)
{
    bool written = false;
    common::trap(QStringLiteral("clsPolicy.DeletePolicy(Policy)"),
                 [&] {
                     if (!safeName(Policy))
                         return;
                     const QString stored = storedPolicies();
                     QString list = stored;
                     list.replace(kSep + Policy + kSep, kSep);
                     // A name that is not listed (the empty one included) changes nothing.
                     written = list == stored || writePolicies(list);
                 },
                 {Policy});
    return written;
}

bool clsPolicy::RenamePolicy(const QString& Policy, const QString& NewName)
{
    bool written = false;
    common::trap(QStringLiteral("clsPolicy.RenamePolicy(Policy,NewName)"),
                 [&] {
                     // An empty new name is a duplicate of the empty piece after the closing separator; an empty old
                     // name has no file to move.
                     if (!safeName(Policy) || !safeName(NewName))
                         return;
                     const QString stored = storedPolicies();
                     const QString list = closedList(stored);
                     if (listHolds(list, NewName))
                         return refuse(kDuplicateName);
                     QString renamed = list;
                     renamed.replace(kSep + Policy + kSep, kSep + NewName + kSep);
                     if (renamed.size() > kListLimit)
                         return refuse(kListFull);

                     // The file first: the list changes only when the policy's rates moved with it.
                     const QString from = policyFile(Policy), to = policyFile(NewName);
                     if (!QFile::exists(from))
                         platform::Error::raise(platform::ErrNo::FileNotFound);
                     if (QFile::exists(to))
                         platform::Error::raise(platform::ErrNo::FileAlreadyExists);
                     if (!QFile::rename(from, to))
                         platform::Error::raise(platform::ErrNo::PathFileAccessError);
                     written = renamed == stored || writePolicies(renamed);
                     // A list that still names the old policy gets its rates back.
                     if (!written)
                         QFile::rename(to, from);
                 },
                 {Policy, NewName});
    return written;
}

// ---- the policy file ----

QString clsPolicy::storedPolicies()
{
    return m_ini.ReadINI(SettingsFilePath(), kPolicies, kList).trimmed();
}

bool clsPolicy::writePolicies(const QString& list)
{
    return toldIfRefused(m_ini.WriteINI(SettingsFilePath(), kPolicies, kList, list), kSettingsRefused);
}

struct clsPolicy::Pending {
    platform::Profile::KeyChanges changes;
    QHash<QString, std::optional<QString>> values; // by folded section and key, as the file compares them
    static QString id(const QString& section, const QString& key)
    {
        return section.toCaseFolded() + u'\n' + key.toCaseFolded();
    }
};

void clsPolicy::BeginChanges()
{
    m_pending = std::make_shared<Pending>();
}

bool clsPolicy::CommitChanges()
{
    bool written = false;
    bool tried = false;
    common::trap(QStringLiteral("clsPolicy.CommitChanges"), [&] {
        if (!m_pending)
            return;
        tried = true;
        const std::shared_ptr<Pending> pending = std::move(m_pending);
        // A refused write leaves the file as it was: none of the changes is in it.
        const platform::Profile::WriteResult result =
            platform::Profile::writeKeys(platform::nativePath(PolicyFilePath()), pending->changes);
        if (!result)
            platform::Error::raise(result.error);
        written = true;
    });
    return tried ? toldIfPolicyFileRefused(written) : written;
}

void clsPolicy::CancelChanges()
{
    m_pending.reset();
}

QString clsPolicy::readPolicyFile(const QString& section, const QString& key, const QString& defaultText)
{
    if (m_pending) {
        const auto it = m_pending->values.constFind(Pending::id(section, key));
        if (it != m_pending->values.constEnd())
            return it->value_or(defaultText).left(254).trimmed();
    }
    return m_ini.ReadINI(PolicyFilePath(), section, key, defaultText).trimmed();
}

bool clsPolicy::writePolicyFile(const QString& section, const QString& key, const Variant& value)
{
    if (!m_pending)
        return toldIfPolicyFileRefused(m_ini.WriteINI(PolicyFilePath(), section, key, value));
    std::optional<QString> text;
    if (!value.isNull()) {
        text = value.toString();
        text->replace('\r', ' ').replace('\n', ' ');
    }
    m_pending->changes.set(section, key, text);
    m_pending->values.insert(Pending::id(section, key), text);
    return true;
}

namespace {

enum class PolicyKind {
    Flag,          // "True" or "False"
    Number,        // a whole number
    ShownCurrency, // an amount, written with the decimals the currency format shows; empty reads 0
    Text,          // as stored
    Decimal,       // a regional decimal number
};

struct SettingEntry {
    const char* name; // the accessor's name, in the trace
    const char* section;
    const char* key;
    const char* defaultText;
    PolicyKind kind;
};

// The policy file's settings of one key, in the order of clsPolicy::Setting.
const SettingEntry kSettings[] = {
    {"UseDailyScheme", "DailyScheme", "Activated", "False", PolicyKind::Flag},
    {"UseWeeklyScheme", "WeeklyScheme", "Activated", "False", PolicyKind::Flag},
    {"UseTotalDiscount", "TotalDiscount", "Activated", "False", PolicyKind::Flag},
    {"DailySchemeType", "DailyScheme", "DailySchemeType", "0", PolicyKind::Number},
    {"PayMethod", "Pay Method", "Pay Method", "0", PolicyKind::Number},
    {"MinimumCharge", "Normal", "Minimum", "", PolicyKind::ShownCurrency},
    {"RoundUp", "Normal", "RoundUp", "-1", PolicyKind::Text},
    {"TotalDiscountPercent", "TotalDiscount", "Discount", "0", PolicyKind::Decimal},
};

Variant emptySetting(PolicyKind kind)
{
    switch (kind) {
    case PolicyKind::Flag:
        return false;
    case PolicyKind::Number:
        return qint32(0);
    case PolicyKind::ShownCurrency:
        return platform::Currency();
    case PolicyKind::Text:
        return {};
    case PolicyKind::Decimal:
        return 0.0;
    }
    return {};
}

Variant valueOfSetting(PolicyKind kind, const QString& text)
{
    switch (kind) {
    case PolicyKind::Flag:
        return text == QLatin1String("True");
    case PolicyKind::Number:
        return Variant(text).toLong();
    case PolicyKind::ShownCurrency:
        return text.isEmpty() ? platform::Currency() : Variant(text).toCurrency();
    case PolicyKind::Text:
        return text;
    case PolicyKind::Decimal:
        return Variant(text).toDouble();
    }
    return {};
}

Variant storedSetting(PolicyKind kind, const Variant& vData)
{
    const platform::Regional& r = platform::Regional::current();
    switch (kind) {
    case PolicyKind::Flag:
        return vData.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case PolicyKind::Number:
        return QString::number(vData.toLong());
    case PolicyKind::ShownCurrency:
        // Through the currency text and back: the amount keeps only the decimals the currency format shows.
        return r.numberText(Variant(r.currencyText(vData.toCurrency())).toCurrency());
    case PolicyKind::Text:
        return vData;
    case PolicyKind::Decimal:
        return r.numberText(vData.toDouble());
    }
    return {};
}

} // namespace

Variant clsPolicy::readSetting(Setting Which)
{
    const SettingEntry& e = kSettings[int(Which)];
    Variant result = emptySetting(e.kind);
    common::trap(QStringLiteral("clsPolicy.") + QLatin1String(e.name), [&] {
        result = valueOfSetting(
            e.kind, readPolicyFile(QLatin1String(e.section), QLatin1String(e.key), QLatin1String(e.defaultText)));
    });
    return result;
}

bool clsPolicy::writeSetting(Setting Which, const Variant& vData)
{
    const SettingEntry& e = kSettings[int(Which)];
    bool written = false;
    common::trap(QStringLiteral("clsPolicy.%1(vData)").arg(QLatin1String(e.name)),
                 [&] {
                     written =
                         writePolicyFile(QLatin1String(e.section), QLatin1String(e.key), storedSetting(e.kind, vData));
                 },
                 {vData});
    return written;
}

Variant clsPolicy::readPeriodTime(int Index, int field, const QString& member)
{
    Variant result;
    common::trap(QStringLiteral("clsPolicy.%1(Index)").arg(member),
                 [&] {
                     const QString record =
                         readPolicyFile(kPeriodSection, QStringLiteral("Period") + QString::number(Index), {});
                     if (record.isEmpty()) {
                         result = Variant::null();
                         return;
                     }
                     result = fieldOf(record.split(kSep), field);
                 },
                 {Index});
    return result;
}

bool clsPolicy::writePeriodTime(int Index, int field, const QString& member, const Variant& vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsPolicy.%1(Index,vData)").arg(member),
                 [&] {
                     const QString text = valueText(vData);
                     const bool separator = text.contains(kSep);
                     if (separator)
                         platform::MsgBox(kInvalidSymbol, platform::Msg::OKOnly | platform::Msg::Critical,
                                          QStringLiteral("Invalid Character"));
                     if (separator || !platform::isDate(vData)) {
                         platform::MsgBox(kInvalidTime, platform::Msg::OKOnly | platform::Msg::Information,
                                          QStringLiteral("Invalid Data"));
                         return;
                     }
                     const QString time = platform::Regional::current().longTime(vData.toDate());
                     const QString key = QStringLiteral("Period") + QString::number(Index);
                     QString record = readPolicyFile(kPeriodSection, key, {});
                     if (record.isEmpty())
                         record = kSep.repeated(7);
                     QStringList fields = record.split(kSep);
                     fieldOf(fields, field);
                     fields[field] = time;
                     written = writePolicyFile(kPeriodSection, key, fields.join(kSep));
                 },
                 {Index, vData});
    return written;
}

Variant clsPolicy::PeriodStart(int Index)
{
    return readPeriodTime(Index, 3, QStringLiteral("PeriodStart"));
}
bool clsPolicy::setPeriodStart(int Index, const Variant& vData)
{
    return writePeriodTime(Index, 3, QStringLiteral("PeriodStart"), vData);
}
Variant clsPolicy::PeriodEnd(int Index)
{
    return readPeriodTime(Index, 4, QStringLiteral("PeriodEnd"));
}
bool clsPolicy::setPeriodEnd(int Index, const Variant& vData)
{
    return writePeriodTime(Index, 4, QStringLiteral("PeriodEnd"), vData);
}

Variant clsPolicy::ChargeRate(int Index, int& Scheme, int& Membership)
{
    Variant result;
    common::trap(QStringLiteral("clsPolicy.ChargeRate(Index,Scheme,Membership)"),
                 [&] {
                     if (Scheme == 0)
                         Scheme = m_scheme;
                     if (Membership == 0)
                         Membership = m_membership;
                     QString section, key;
                     if ((Membership != mbNonMember && Membership != mbMember) || !rateKey(Index, Scheme, section, key))
                         return;
                     const QString record = readPolicyFile(section, key, {});
                     if (!record.contains(kSep))
                         return;
                     const QStringList fields = record.split(kSep);
                     const QString& field = fieldOf(fields, Membership);
                     result = Scheme == scWeekly ? signedAdjustment(field, false) : field;
                 },
                 {Index, Scheme, Membership});
    return result;
}

Variant clsPolicy::ChargeRate(int Index, const int& Scheme, const int& Membership)
{
    int scheme = Scheme, membership = Membership;
    return ChargeRate(Index, scheme, membership);
}

bool clsPolicy::setChargeRate(int Index, int Scheme, int Membership, const Variant& vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsPolicy.ChargeRate(Index,Scheme,Membership,vData)"),
                 [&] {
                     const QString text = valueText(vData);
                     if (text.contains(kSep)) {
                         platform::MsgBox(kInvalidSymbol, platform::Msg::OKOnly | platform::Msg::Critical,
                                          QStringLiteral("Invalid Character"));
                         return;
                     }
                     if (Scheme == 0)
                         Scheme = m_scheme;
                     if (Membership == 0)
                         Membership = m_membership;
                     QString section, key;
                     if ((Membership != mbNonMember && Membership != mbMember) || !rateKey(Index, Scheme, section, key))
                         return;
                     QString record = readPolicyFile(section, key, {});
                     if (!record.contains(kSep))
                         record = kSep.repeated(Scheme == scDailyByPeriod ? 7 : 3);
                     QStringList fields = record.split(kSep);
                     fieldOf(fields, Membership);
                     fields[Membership] = Scheme == scWeekly ? signedAdjustment(text, true) : currencyFormat(vData);
                     written = writePolicyFile(section, key, fields.join(kSep));
                 },
                 {Index, Scheme, Membership, vData});
    return written;
}

} // namespace marlbeck
