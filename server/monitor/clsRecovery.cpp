#include "server/monitor/clsRecovery.h"

#include "platform/ini/Profile.h"

#include "server/foundation/ProgramPaths.h"

#include "common/Trap.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <iterator>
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

// Field Column of a line: empty when the line holds no bar or ends before it (a line an older server wrote with
// fewer fields: its missing fields were never written).
QString fieldOf(const QString& line, qint16 Column)
{
    if (Column < 0)
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    if (!line.contains('|'))
        return {};
    const QStringList fields = line.split('|');
    return Column < fields.size() ? fields[Column] : QString();
}

// A line with field Column replaced, the line widened with empty fields when it ends before it.
QString withField(const QString& line, qint16 Column, const QString& NewValue)
{
    if (Column < 0)
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    QStringList fields = (line.contains('|') ? line : QString::fromLatin1(clsRecovery::EmptyLine)).split('|');
    if (Column >= fields.size())
        fields.resize(Column + 1);
    fields[Column] = NewValue;
    return fields.join('|');
}

// The keys of a section (folded) and their values; the first line of a key counts, as a read of that one key
// would find it.
QHash<QString, QString> keysOf(const QList<std::pair<QString, QString>>& lines)
{
    QHash<QString, QString> values;
    for (const auto& [key, value] : lines)
        if (const QString k = key.toCaseFolded(); !values.contains(k))
            values.insert(k, value);
    return values;
}

} // namespace

// ---- the fields of the lines, by table ----

namespace {

enum class Kind {
    Text,        // as stored; a bar written becomes a slash
    Status,      // one digit 0 to 3; anything else reads available and writes empty
    Time,        // the locale's date-time text; empty reads the zero date
    Amount,      // the plain regional number text; empty reads 0
    ShownAmount, // as Amount, read back through the currency format (the locale's currency decimals)
    Count,       // a whole number; empty reads 0
};

struct FieldEntry {
    const char* name; // the accessor's name, in the trace
    qint16 column;
    Kind kind;
};

// In the order of clsRecovery::SessionField: the fields of a session line in [Status].
const FieldEntry kSessionFields[] = {
    {"RecoveryStatus", 1, Kind::Status},
    {"RecoveryStartTime", 2, Kind::Time},
    {"RecoveryEndTime", 3, Kind::Time},
    {"RecoveryMemberCode", 4, Kind::Text},
    {"RecoveryPrepaidedCredit", 5, Kind::ShownAmount},
    {"RecoveryLocked", 6, Kind::Text},
};

// The operator's command kept in a session line where it differs from what the line's status says.
const QString kLockCommand = QStringLiteral("lock");
const QString kUnlockCommand = QStringLiteral("unlock");

// In the order of clsRecovery::BillField: the fields of a bill line in the PC's section.
const FieldEntry kBillFields[] = {
    {"Code", 1, Kind::Text},           {"Description", 2, Kind::Text}, {"CostPrice", 3, Kind::Amount},
    {"SellingPrice", 4, Kind::Amount}, {"Unit", 5, Kind::Count},
};

// What a field reads as when it cannot be read.
Variant emptyValue(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return QString();
    case Kind::Status:
        return qint32(pcAvailable);
    case Kind::Time:
        return Date();
    case Kind::Amount:
    case Kind::ShownAmount:
        return Currency();
    case Kind::Count:
        return qint32(0);
    }
    return {};
}

Variant valueOfField(Kind kind, const QString& f)
{
    switch (kind) {
    case Kind::Text:
        return f;
    case Kind::Status:
        return f.size() == 1 && f[0] >= '0' && f[0] <= '3' ? qint32(f[0].unicode() - '0') : qint32(pcAvailable);
    case Kind::Time:
        return f.isEmpty() ? Date() : Variant(f).toDate();
    case Kind::Amount:
        return amountOf(f);
    case Kind::ShownAmount:
        return f.isEmpty() ? Currency()
                           : Variant(platform::Regional::current().currencyText(Variant(f).toCurrency())).toCurrency();
    case Kind::Count:
        return unitOf(f);
    }
    return {};
}

QString textOfField(Kind kind, const Variant& v)
{
    switch (kind) {
    case Kind::Text:
        return fieldText(v.toString());
    case Kind::Status: {
        const qint32 status = v.toLong();
        return status >= 0 && status <= 3 ? QString::number(status) : QString();
    }
    case Kind::Time:
        return dateText(v.toDate());
    case Kind::Amount:
    case Kind::ShownAmount:
        return amountText(v.toCurrency());
    case Kind::Count:
        return QString::number(v.toLong());
    }
    return {};
}

} // namespace

const clsRecovery::FileRead& clsRecovery::rtnFileRead()
{
    if (!m_read) {
        m_read.emplace();
        for (const auto& [name, lines] : platform::Profile::readSections(RecoveryFilePath()))
            if (const QString section = name.toCaseFolded(); !m_read->sections.contains(section))
                m_read->sections.insert(section, keysOf(lines));
    }
    return *m_read;
}

QHash<QString, QString> clsRecovery::rtnFileSection(const QString& Section)
{
    if (m_reading == Reading::Once)
        return rtnFileRead().sections.value(Section.toCaseFolded());
    return keysOf(platform::Profile::readSection(RecoveryFilePath(), Section));
}

QString clsRecovery::rtnReadValue(const QString& Section, const QString& Key)
{
    if (m_pending)
        return rtnPendingSection(Section).value(Key.toCaseFolded());
    if (m_reading == Reading::Once)
        return rtnFileRead().sections.value(Section.toCaseFolded()).value(Key.toCaseFolded());
    return platform::Profile::getString(RecoveryFilePath(), Section, Key, QString(), 0);
}

bool clsRecovery::rtnWriteValue(const QString& Section, const QString& Key, const QString& Value)
{
    if (!m_pending) {
        rtnFileWritten();
        return m_ini.WriteINI(RecoveryFilePath(), Section, Key, Value);
    }
    rtnPendingSection(Section).insert(Key.toCaseFolded(), Value);
    m_pending->changes.set(Section, Key, Value);
    return true;
}

QHash<QString, QString> clsRecovery::rtnSectionValues(const QString& Section)
{
    if (m_pending)
        return rtnPendingSection(Section);
    return rtnFileSection(Section);
}

QHash<QString, QString>& clsRecovery::rtnPendingSection(const QString& Section)
{
    // Each section is read once in a change, when the change first looks at it; nothing outlives the change.
    const QString name = Section.toCaseFolded();
    auto it = m_pending->sections.find(name);
    if (it == m_pending->sections.end())
        it = m_pending->sections.insert(name, rtnFileSection(Section));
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
        rtnFileWritten();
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

std::vector<PCStatus> clsRecovery::RecoveryStatuses(const std::vector<qint16>& Indexes)
{
    // Read as a change reads: [Status] once, when the first status is asked for; nothing is written.
    const bool own = !m_pending;
    if (own)
        BeginChanges();
    std::vector<PCStatus> statuses;
    statuses.reserve(Indexes.size());
    for (qint16 Index : Indexes)
        statuses.push_back(RecoveryStatus(Index));
    if (own)
        CancelChanges();
    return statuses;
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
                     const QString key = QString::number(Index);
                     written = rtnWriteValue(kStatus, key, withField(rtnReadValue(kStatus, key), Column, NewValue));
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
    if (!m_pending && m_reading == Reading::Once) {
        const FileRead& read = rtnFileRead();
        if (const auto kept = read.bills.constFind(QString::number(PCIndex)); kept != read.bills.cend())
            return *kept;
    }
    const QHash<QString, QString> values = rtnSectionValues(QString::number(PCIndex));
    // A line that cannot be read whole is never taken as a sale: the start of the server drops it from the file.
    for (qint32 k = 1; k <= std::numeric_limits<qint16>::max(); ++k) {
        const qint16 BillingIndex = qint16(k);
        const QString line = values.value(QString::number(BillingIndex));
        QString code;
        common::trap(QStringLiteral("clsRecovery.GetBilling(PCIndex,BillingIndex,Column)"),
                     [&] { code = fieldOf(line, 1); }, {PCIndex, BillingIndex, qint16(1)});
        if (code.isEmpty())
            break;
        if (std::optional<clsBilling> read = ReadBillLine(line))
            lines.push_back(std::move(*read));
    }
    return lines;
}

bool clsRecovery::SetBilling(const QString& NewValue, qint16 PCIndex, qint16 BillingIndex, qint16 Column)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.SetBilling(NewValue,PCIndex,BillingIndex,Column)"),
                 [&] {
                     const QString section = QString::number(PCIndex), key = QString::number(BillingIndex);
                     written = rtnWriteValue(section, key, withField(rtnReadValue(section, key), Column, NewValue));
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
                     if (m_pending && FilePath == RecoveryFilePath()) {
                         written = rtnWriteValue(Section, Key, ReplaceData);
                     } else {
                         rtnFileWritten();
                         written = m_ini.WriteINI(FilePath, Section, Key, ReplaceData);
                     }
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

// ---- the operator's lock ----

bool clsRecovery::RecoveryLocked(qint16 Index)
{
    const QString command = readSession(SessionField::LockCommand, Index).toString();
    if (command == kLockCommand || command == kUnlockCommand)
        return command == kLockCommand;
    return !SessionRuns(RecoveryStatus(Index));
}

bool clsRecovery::setRecoveryLocked(qint16 Index, bool vData)
{
    const bool implied = !SessionRuns(RecoveryStatus(Index));
    return writeSession(SessionField::LockCommand, Index,
                        vData == implied ? QString() : (vData ? kLockCommand : kUnlockCommand));
}

// ---- the fields of the lines, by table ----

Variant clsRecovery::readSession(SessionField Field, qint16 Index)
{
    const FieldEntry& e = kSessionFields[int(Field)];
    // The procedure texts made once: a status is read for every workstation at once when many are unmarked.
    static const std::array<QString, std::size(kSessionFields)> procedures = [] {
        std::array<QString, std::size(kSessionFields)> texts;
        for (size_t f = 0; f < texts.size(); ++f)
            texts[f] = QStringLiteral("clsRecovery.%1(Index)").arg(QLatin1String(kSessionFields[f].name));
        return texts;
    }();
    Variant result = emptyValue(e.kind);
    common::trap(procedures[size_t(Field)], [&] { result = valueOfField(e.kind, GetRecovery(Index, e.column)); },
                 {Index});
    return result;
}

bool clsRecovery::writeSession(SessionField Field, qint16 Index, const Variant& vData)
{
    const FieldEntry& e = kSessionFields[int(Field)];
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.%1(Index,vData)").arg(QLatin1String(e.name)),
                 [&] { written = SetRecovery(textOfField(e.kind, vData), Index, e.column); }, {Index, vData});
    return written;
}

Variant clsRecovery::readBill(BillField Field, qint16 PCIndex, qint16 BillingIndex)
{
    const FieldEntry& e = kBillFields[int(Field)];
    Variant result = emptyValue(e.kind);
    common::trap(QStringLiteral("clsRecovery.%1(PCIndex,BillingIndex)").arg(QLatin1String(e.name)),
                 [&] { result = valueOfField(e.kind, GetBilling(PCIndex, BillingIndex, e.column)); },
                 {PCIndex, BillingIndex});
    return result;
}

bool clsRecovery::writeBill(BillField Field, qint16 PCIndex, qint16 BillingIndex, const Variant& vData)
{
    const FieldEntry& e = kBillFields[int(Field)];
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.%1(PCIndex,BillingIndex,vData)").arg(QLatin1String(e.name)),
                 [&] { written = SetBilling(textOfField(e.kind, vData), PCIndex, BillingIndex, e.column); },
                 {PCIndex, BillingIndex, vData});
    return written;
}

} // namespace marlbeck
