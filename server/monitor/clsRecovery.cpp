#include "server/monitor/clsRecovery.h"

#include "platform/ini/Profile.h"

#include "server/foundation/ProgramPaths.h"

#include "common/Trap.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QStringList>

#include <limits>

namespace marlbeck {

using platform::Currency;
using platform::Date;
using platform::Variant;

namespace {

const QString kStatus = QStringLiteral("Status");
const QString kTotal = QStringLiteral("Total");

// A bar would split the field in two on the next read and move every later field; the line has no
// escape, so a bar in a text becomes a slash.
QString fieldText(const QString& text)
{
    QString t = text;
    return t.replace('|', '/');
}

// The locale's date-time text: the zero date-time (the end of a running session) is the time alone.
QString dateText(Date d)
{
    return platform::Regional::current().generalDate(d);
}

QString amountText(Currency c)
{
    return platform::Regional::current().numberText(c);
}

Currency amountOf(const QString& field)
{
    return field.isEmpty() ? Currency() : Variant(field).toCurrency();
}

qint32 unitOf(const QString& field)
{
    return field.isEmpty() ? 0 : Variant(field).toLong();
}

// Field Column of a line: empty when the line holds no bar, error 9 past its last field.
QString fieldOf(const QString& line, qint16 Column)
{
    if (!line.contains('|'))
        return {};
    const QStringList fields = line.split('|');
    if (Column < 0 || Column >= fields.size())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return fields[Column];
}

// The keys of a section of the recovery file (folded) and their values; the first line of a key counts, as a
// read of that one key would find it.
QHash<QString, QString> sectionOfFile(const QString& Section)
{
    QHash<QString, QString> values;
    for (const auto& [key, value] : platform::Profile::readSection(RecoveryFilePath(), Section))
        if (const QString k = key.toCaseFolded(); !values.contains(k))
            values.insert(k, value);
    return values;
}

} // namespace

QString clsRecovery::rtnReadValue(const QString& Section, const QString& Key)
{
    if (m_pending)
        return rtnPendingSection(Section).value(Key.toCaseFolded());
    return platform::Profile::getString(RecoveryFilePath(), Section, Key, QString(), 0);
}

bool clsRecovery::rtnWriteValue(const QString& Section, const QString& Key, const QString& Value)
{
    if (!m_pending)
        return m_ini.WriteINI(RecoveryFilePath(), Section, Key, Value);
    rtnPendingSection(Section).insert(Key.toCaseFolded(), Value);
    m_pending->changes.set(Section, Key, Value);
    return true;
}

QHash<QString, QString> clsRecovery::rtnSectionValues(const QString& Section)
{
    if (m_pending)
        return rtnPendingSection(Section);
    return sectionOfFile(Section);
}

QHash<QString, QString>& clsRecovery::rtnPendingSection(const QString& Section)
{
    // Each section is read once in a change, when the change first looks at it; nothing outlives the change.
    const QString name = Section.toCaseFolded();
    auto it = m_pending->sections.find(name);
    if (it == m_pending->sections.end())
        it = m_pending->sections.insert(name, sectionOfFile(Section));
    return *it;
}

// ---- changes of several keys ----

void clsRecovery::BeginChanges()
{
    m_pending.emplace();
}

bool clsRecovery::CommitChanges()
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.CommitChanges"), [&] {
        if (!m_pending)
            return;
        const Pending pending = std::move(*m_pending);
        m_pending.reset();
        // A refused write leaves the file as it was: none of the change's keys is in it.
        const platform::Profile::WriteResult result =
            platform::Profile::writeKeys(platform::nativePath(RecoveryFilePath()), pending.changes);
        if (!result)
            platform::Error::raise(result.error);
        written = true;
    });
    return written;
}

void clsRecovery::CancelChanges()
{
    m_pending.reset();
}

// ---- the field lines ----

QString clsRecovery::GetRecovery(qint16 Index, qint16 Column)
{
    QString result;
    common::trap(QStringLiteral("clsRecovery.GetRecovery(Index,Column)"),
                 [&] { result = fieldOf(rtnReadValue(kStatus, QString::number(Index)), Column); }, {Index, Column});
    return result;
}

bool clsRecovery::SetRecovery(const QString& NewValue, qint16 Index, qint16 Column)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.SetRecovery(NewValue,Index,Column)"),
                 [&] {
                     QString line = rtnReadValue(kStatus, QString::number(Index));
                     if (!line.contains('|'))
                         line = QString::fromLatin1(EmptyLine);
                     QStringList fields = line.split('|');
                     if (Column < 0 || Column >= fields.size())
                         platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
                     fields[Column] = NewValue;
                     written = rtnWriteValue(kStatus, QString::number(Index), fields.join('|'));
                 },
                 {NewValue, Index, Column});
    return written;
}

QString clsRecovery::GetBilling(qint16 PCIndex, qint16 BillingIndex, qint16 Column)
{
    QString result;
    common::trap(
        QStringLiteral("clsRecovery.GetBilling(PCIndex,BillingIndex,Column)"),
        [&] { result = fieldOf(rtnReadValue(QString::number(PCIndex), QString::number(BillingIndex)), Column); },
        {PCIndex, BillingIndex, Column});
    return result;
}

std::vector<clsBilling> clsRecovery::Billings(qint16 PCIndex)
{
    std::vector<clsBilling> lines;
    const QHash<QString, QString> values = rtnSectionValues(QString::number(PCIndex));
    // A line that cannot be read whole is never taken as a sale: the start of the server drops it from the file.
    for (qint32 k = 1; k <= std::numeric_limits<qint16>::max(); ++k) {
        const qint16 BillingIndex = qint16(k);
        const QString line = values.value(QString::number(BillingIndex));
        auto field = [&](qint16 Column) {
            QString result;
            common::trap(QStringLiteral("clsRecovery.GetBilling(PCIndex,BillingIndex,Column)"),
                         [&] { result = fieldOf(line, Column); }, {PCIndex, BillingIndex, Column});
            return result;
        };
        const QString code = field(1);
        if (code.isEmpty())
            break;
        if (!BillLineReadable(line))
            continue;
        clsBilling& l = lines.emplace_back();
        l.setCode(code);
        l.setDescription(field(2));
        qint32 unit = 0;
        common::trap(QStringLiteral("clsRecovery.Unit(PCIndex,BillingIndex)"), [&] { unit = unitOf(field(5)); },
                     {PCIndex, BillingIndex});
        l.setUnit(unit);
        Currency cost, selling;
        common::trap(QStringLiteral("clsRecovery.CostPrice(PCIndex,BillingIndex)"), [&] { cost = amountOf(field(3)); },
                     {PCIndex, BillingIndex});
        l.setCostPrice(cost);
        common::trap(QStringLiteral("clsRecovery.SellingPrice(PCIndex,BillingIndex)"),
                     [&] { selling = amountOf(field(4)); }, {PCIndex, BillingIndex});
        l.setSellingPrice(selling);
    }
    return lines;
}

bool clsRecovery::SetBilling(const QString& NewValue, qint16 PCIndex, qint16 BillingIndex, qint16 Column)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.SetBilling(NewValue,PCIndex,BillingIndex,Column)"),
                 [&] {
                     QString line = rtnReadValue(QString::number(PCIndex), QString::number(BillingIndex));
                     if (!line.contains('|'))
                         line = QString::fromLatin1(EmptyLine);
                     QStringList fields = line.split('|');
                     if (Column < 0 || Column >= fields.size())
                         platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
                     fields[Column] = NewValue;
                     written = rtnWriteValue(QString::number(PCIndex), QString::number(BillingIndex), fields.join('|'));
                 },
                 {NewValue, PCIndex, BillingIndex, Column});
    return written;
}

// ---- plain keys ----

bool clsRecovery::Delete(const QString& FilePath, const QString& Section, const QString& Key,
                         const QString& ReplaceData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.Delete(FilePath,Section,Key,ReplaceData)"),
                 [&] {
                     if (m_pending && FilePath == RecoveryFilePath())
                         written = rtnWriteValue(Section, Key, ReplaceData);
                     else
                         written = m_ini.WriteINI(FilePath, Section, Key, ReplaceData);
                 },
                 {FilePath, Section, Key, ReplaceData});
    return written;
}

bool clsRecovery::DeleteBilling(qint16 PCIndex, qint16 BillingIndex)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.DeleteBilling(PCIndex,BillingIndex)"),
                 [&] { written = rtnWriteValue(QString::number(PCIndex), QString::number(BillingIndex), QString()); },
                 {PCIndex, BillingIndex});
    return written;
}

Currency clsRecovery::TOTAL(qint16 PCIndex)
{
    Currency result;
    common::trap(QStringLiteral("clsRecovery.TOTAL(PCIndex)"),
                 [&] { result = amountOf(rtnReadValue(QString::number(PCIndex), kTotal)); }, {PCIndex});
    return result;
}

bool clsRecovery::setTOTAL(qint16 PCIndex, Currency vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.TOTAL(PCIndex,vData)"),
                 [&] {
                     written = rtnWriteValue(QString::number(PCIndex), kTotal,
                                             vData == Currency() ? QString() : amountText(vData));
                 },
                 {PCIndex, vData});
    return written;
}

// ---- the session line ----

PCStatus clsRecovery::RecoveryStatus(qint16 Index)
{
    PCStatus result = pcAvailable;
    common::trap(QStringLiteral("clsRecovery.RecoveryStatus(Index)"),
                 [&] {
                     const QString f = GetRecovery(Index, 1);
                     if (f.size() == 1 && f[0] >= '0' && f[0] <= '3')
                         result = PCStatus(f[0].unicode() - '0');
                 },
                 {Index});
    return result;
}

bool clsRecovery::setRecoveryStatus(qint16 Index, PCStatus vData)
{
    bool written = false;
    common::trap(
        QStringLiteral("clsRecovery.RecoveryStatus(Index,vData)"),
        [&] { written = SetRecovery(vData >= 0 && vData <= 3 ? QString::number(qint32(vData)) : QString(), Index, 1); },
        {Index, qint32(vData)});
    return written;
}

Date clsRecovery::RecoveryStartTime(qint16 Index)
{
    Date result;
    common::trap(QStringLiteral("clsRecovery.RecoveryStartTime(Index)"),
                 [&] {
                     const QString f = GetRecovery(Index, 2);
                     if (!f.isEmpty())
                         result = Variant(f).toDate();
                 },
                 {Index});
    return result;
}

bool clsRecovery::setRecoveryStartTime(qint16 Index, Date vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RecoveryStartTime(Index,vData)"),
                 [&] { written = SetRecovery(dateText(vData), Index, 2); }, {Index, vData});
    return written;
}

Date clsRecovery::RecoveryEndTime(qint16 Index)
{
    Date result;
    common::trap(QStringLiteral("clsRecovery.RecoveryEndTime(Index)"),
                 [&] {
                     const QString f = GetRecovery(Index, 3);
                     if (!f.isEmpty())
                         result = Variant(f).toDate();
                 },
                 {Index});
    return result;
}

bool clsRecovery::setRecoveryEndTime(qint16 Index, Date vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RecoveryEndTime(Index,vData)"),
                 [&] { written = SetRecovery(dateText(vData), Index, 3); }, {Index, vData});
    return written;
}

QString clsRecovery::RecoveryMemberCode(qint16 Index)
{
    QString result;
    common::trap(QStringLiteral("clsRecovery.RecoveryMemberCode(Index)"), [&] { result = GetRecovery(Index, 4); },
                 {Index});
    return result;
}

bool clsRecovery::setRecoveryMemberCode(qint16 Index, const QString& vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RecoveryMemberCode(Index,vData)"),
                 [&] { written = SetRecovery(fieldText(vData), Index, 4); }, {Index, vData});
    return written;
}

Currency clsRecovery::RecoveryPrepaidedCredit(qint16 Index)
{
    Currency result;
    common::trap(QStringLiteral("clsRecovery.RecoveryPrepaidedCredit(Index)"),
                 [&] {
                     const QString f = GetRecovery(Index, 5);
                     if (f.isEmpty())
                         return;
                     // Through the currency format: the credit comes back with the locale's currency decimals.
                     const QString shown = platform::Regional::current().currencyText(Variant(f).toCurrency());
                     result = Variant(shown).toCurrency();
                 },
                 {Index});
    return result;
}

bool clsRecovery::setRecoveryPrepaidedCredit(qint16 Index, Currency vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RecoveryPrepaidedCredit(Index,vData)"),
                 [&] { written = SetRecovery(amountText(vData), Index, 5); }, {Index, vData});
    return written;
}

// ---- the bill lines ----

QString clsRecovery::Code(qint16 PCIndex, qint16 BillingIndex)
{
    QString result;
    common::trap(QStringLiteral("clsRecovery.Code(PCIndex,BillingIndex)"),
                 [&] { result = GetBilling(PCIndex, BillingIndex, 1); }, {PCIndex, BillingIndex});
    return result;
}

bool clsRecovery::setCode(qint16 PCIndex, qint16 BillingIndex, const QString& vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.Code(PCIndex,BillingIndex,vData)"),
                 [&] { written = SetBilling(fieldText(vData), PCIndex, BillingIndex, 1); },
                 {PCIndex, BillingIndex, vData});
    return written;
}

QString clsRecovery::Description(qint16 PCIndex, qint16 BillingIndex)
{
    QString result;
    common::trap(QStringLiteral("clsRecovery.Description(PCIndex,BillingIndex)"),
                 [&] { result = GetBilling(PCIndex, BillingIndex, 2); }, {PCIndex, BillingIndex});
    return result;
}

bool clsRecovery::setDescription(qint16 PCIndex, qint16 BillingIndex, const QString& vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.Description(PCIndex,BillingIndex,vData)"),
                 [&] { written = SetBilling(fieldText(vData), PCIndex, BillingIndex, 2); },
                 {PCIndex, BillingIndex, vData});
    return written;
}

Currency clsRecovery::CostPrice(qint16 PCIndex, qint16 BillingIndex)
{
    Currency result;
    common::trap(QStringLiteral("clsRecovery.CostPrice(PCIndex,BillingIndex)"),
                 [&] { result = amountOf(GetBilling(PCIndex, BillingIndex, 3)); }, {PCIndex, BillingIndex});
    return result;
}

bool clsRecovery::setCostPrice(qint16 PCIndex, qint16 BillingIndex, Currency vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.CostPrice(PCIndex,BillingIndex,vData)"),
                 [&] { written = SetBilling(amountText(vData), PCIndex, BillingIndex, 3); },
                 {PCIndex, BillingIndex, vData});
    return written;
}

Currency clsRecovery::SellingPrice(qint16 PCIndex, qint16 BillingIndex)
{
    Currency result;
    common::trap(QStringLiteral("clsRecovery.SellingPrice(PCIndex,BillingIndex)"),
                 [&] { result = amountOf(GetBilling(PCIndex, BillingIndex, 4)); }, {PCIndex, BillingIndex});
    return result;
}

bool clsRecovery::setSellingPrice(qint16 PCIndex, qint16 BillingIndex, Currency vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.SellingPrice(PCIndex,BillingIndex,vData)"),
                 [&] { written = SetBilling(amountText(vData), PCIndex, BillingIndex, 4); },
                 {PCIndex, BillingIndex, vData});
    return written;
}

qint32 clsRecovery::Unit(qint16 PCIndex, qint16 BillingIndex)
{
    qint32 result = 0;
    common::trap(QStringLiteral("clsRecovery.Unit(PCIndex,BillingIndex)"),
                 [&] { result = unitOf(GetBilling(PCIndex, BillingIndex, 5)); }, {PCIndex, BillingIndex});
    return result;
}

bool clsRecovery::setUnit(qint16 PCIndex, qint16 BillingIndex, qint32 vData)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.Unit(PCIndex,BillingIndex,vData)"),
                 [&] { written = SetBilling(QString::number(vData), PCIndex, BillingIndex, 5); },
                 {PCIndex, BillingIndex, vData});
    return written;
}

} // namespace marlbeck
