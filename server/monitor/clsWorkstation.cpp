#include "server/monitor/clsWorkstation.h"

#include "server/foundation/DatabaseHeld.h"

#include "platform/runtime/ProgramWide.h"
#include "server/foundation/clsDatabase.h"

#include "common/Trap.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Prompts.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace marlbeck {

using platform::Variant;

namespace {

enum Column : qint16 {
    colID = 0,
    colCaption,
    colMachineName,
    colMachineIP,
    colPolicy,
    colMarkAsDamaged,
    colLeft,
    colTop
};

// The rows in the order they were added, which their numbers keep: every addition takes the number after the highest.
const QString kSource = QStringLiteral("Select * from [SETTING Workstation] ORDER BY [ID]");
// The order an earlier version read them in, the order in which they were added, for a table whose numbers could not
// be put in that order.
const QString kAddedSource = QStringLiteral("Select * from [SETTING Workstation] ORDER BY _ROWID_");

// The new-workstation window reads LastDllError itself and shows no duplicate message of ours.
bool detectionWindowActive()
{
    return platform::App::activeWindowName() == QLatin1String("frmDetect");
}

// A refused write told by its cause: another program's hold of the database, or a caption that another row has.
void tellRefused(bool held)
{
    if (held)
        TellDatabaseHeld(QStringLiteral("The change was not saved; please try again."));
    else
        platform::MsgBox(QStringLiteral("The change requested is not allowed, this would create duplicated data."),
                         platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("Duplicated"));
}

} // namespace

clsWorkstation::clsWorkstation()
{
    common::trap(QStringLiteral("clsWorkstation.Class_Initialize"), [&] {
        m_connection = std::make_shared<platform::Connection>();
        m_connection->setCursorLocation(platform::adUseClient);
        m_connection->Open(DatabaseConnectionString());
        const bool numbered = rtnNumberInOrder();
        m_rs = std::make_shared<platform::Recordset>();
        m_rs->Open(numbered ? kSource : kAddedSource, m_connection, platform::adOpenKeyset, platform::adLockOptimistic);
    });
}

bool clsWorkstation::rtnNumberInOrder()
{
    bool numbered = false;
    common::trap(QStringLiteral("clsWorkstation.Class_Initialize"), [&] {
        // An earlier version numbered an addition by the row count, which after a removal gives a number that another
        // row has, or one below an earlier row's; and a write to no row appended a row without a number. Such rows
        // are numbered anew after the highest number before them, in the order that version read the rows (the
        // order in which they were added), so that every workstation keeps its PC number and the numbers, each used
        // once, give that order from now on. All of them are written, or none.
        platform::Recordset added;
        added.Open(QStringLiteral("SELECT _ROWID_ AS [Row], [ID] FROM [SETTING Workstation] ORDER BY _ROWID_"),
                   m_connection, platform::adOpenForwardOnly, platform::adLockReadOnly);
        std::vector<std::pair<qint64, qint32>> renumbered;
        qint32 highest = 0;
        for (; !added.isEOF(); added.MoveNext()) {
            const Variant id = added.Fields(qint16(1)).Value();
            if (!id.isNull() && !id.isEmpty() && id.toLong() > highest) {
                highest = id.toLong();
                continue;
            }
            ++highest;
            renumbered.emplace_back(qint64(added.Fields(qint16(0)).Value().toDouble()), highest);
        }
        added.Close();
        if (renumbered.empty()) {
            numbered = true;
            return;
        }
        if (highest > std::numeric_limits<qint16>::max())
            platform::Error::raise(platform::ErrNo::Overflow);
        m_connection->BeginTrans();
        try {
            for (const auto& [row, id] : renumbered)
                m_connection->Execute(QStringLiteral("UPDATE [SETTING Workstation] SET [ID] = ? WHERE _ROWID_ = ?"),
                                      {Variant(qint16(id)), Variant(double(row))});
            m_connection->CommitTrans();
        } catch (...) {
            if (m_connection->InTransaction())
                m_connection->RollbackTrans();
            throw;
        }
        numbered = true;
    });
    return numbered;
}

qint16 clsWorkstation::NextID()
{
    qint16 result = 0;
    common::trap(QStringLiteral("clsWorkstation.NextID"), [&] { result = rtnNextID(); });
    return result;
}

qint16 clsWorkstation::rtnNextID()
{
    if (!m_connection || m_connection->State() != platform::adStateOpen)
        platform::Error::raise(platform::DataErr::ObjectClosed);
    platform::Recordset highest;
    highest.Open(QStringLiteral("SELECT MAX([ID]) AS [Highest] FROM [SETTING Workstation]"), m_connection,
                 platform::adOpenForwardOnly, platform::adLockReadOnly);
    const Variant value = highest.isEOF() ? Variant() : highest.Fields(qint16(0)).Value();
    const qint32 last = value.isNull() || value.isEmpty() ? 0 : value.toLong();
    highest.Close();
    // Numbers are never given twice: past the highest a 16-bit number can hold, nothing more is added.
    if (last >= std::numeric_limits<qint16>::max())
        platform::Error::raise(platform::ErrNo::Overflow);
    return qint16(last + 1);
}

clsWorkstation::~clsWorkstation()
{
    common::trap(QStringLiteral("clsWorkstation.Class_Terminate"), [&] {
        if (m_rs && m_rs->State() == platform::adStateOpen)
            m_rs->Close();
        m_rs.reset();
        if (m_connection && m_connection->State() == platform::adStateOpen)
            m_connection->Close();
        m_connection.reset();
    });
}

// ---- rows ----

bool clsWorkstation::rtnFindRow(const Variant& Index)
{
    if (!m_rs || m_rs->State() != platform::adStateOpen)
        platform::Error::raise(platform::DataErr::ObjectClosed);
    if (m_readAgain) {
        m_rs->Requery();
        m_readAgain = false;
    }
    if (Index.isString()) {
        // The search starts on the first row, which an empty table does not have: a failure, not "not found",
        // so that a write by caption appends no row without a caption.
        if (m_rs->RecordCount() == 0)
            platform::Error::raise(platform::DataErr::NoCurrentRecord);
        // Compared here rather than through a criteria text, which a caption with an apostrophe would break.
        const QString caption = Index.toString();
        for (m_rs->MoveFirst(); !m_rs->isEOF(); m_rs->MoveNext())
            if (platform::displayText(m_rs->Fields(qint16(colCaption)).Value()).compare(caption, Qt::CaseInsensitive) ==
                0)
                return true;
        return false;
    }
    const qint32 n = Index.toLong();
    if (m_rs->RecordCount() == 0 || n < 1 || n > m_rs->RecordCount())
        return false;
    m_rs->setAbsolutePosition(n);
    return !m_rs->isEOF() && !m_rs->isBOF();
}

Variant clsWorkstation::GetData(const Variant& Index, qint16 Column)
{
    Variant result;
    common::trap(QStringLiteral("clsWorkstation.GetData(Index,Column)"),
                 [&] {
                     if (!rtnFindRow(Index))
                         return;
                     const Variant value = m_rs->Fields(Column).Value();
                     if (!value.isNull())
                         result = value;
                 },
                 {Index, Column});
    return result;
}

void clsWorkstation::SetData(const Variant& NewValue, const Variant& Index, qint16 Column)
{
    SetColumns({{Column, NewValue}}, Index);
}

void clsWorkstation::SetColumns(const std::vector<std::pair<qint16, Variant>>& Values, const Variant& Index)
{
    const Variant NewValue = Values.front().second;
    const qint16 Column = Values.front().first;
    auto cancelPending = [&] {
        try {
            if (m_rs && m_rs->State() == platform::adStateOpen && m_rs->EditMode() != platform::adEditNone)
                m_rs->CancelUpdate();
        } catch (const platform::Error&) {
            // nothing is pending any more
        }
    };
    auto refused = [&](const platform::Error& e) {
        cancelPending();
        m_readAgain = true;
        if (m_connection && m_connection->InTransaction())
            m_batchRefused = true;
        const double before = LastDllError;
        LastDllError = double(e.number());
        LastRefusalHeld = DatabaseHeld(e);
        if (e.number() == platform::ErrNo::GeneralFailure) {
            if (LastDllError != before && !detectionWindowActive())
                tellRefused(LastRefusalHeld);
            return;
        }
        common::ErrorHandler().Trace(e, QStringLiteral("clsWorkstation.SetData(NewValue,Index,Column)"),
                                     {NewValue, Index, Column});
    };
    try {
        if (!rtnFindRow(Index)) {
            // A new row takes the next number unless the write gives it one.
            const bool numbered =
                std::any_of(Values.begin(), Values.end(), [](const auto& value) { return value.first == colID; });
            const qint16 id = numbered ? 0 : rtnNextID();
            m_rs->AddNew();
            if (!numbered)
                m_rs->Fields(qint16(colID)).setValue(id);
        }
        for (const auto& [column, value] : Values)
            m_rs->Fields(column).setValue(value);
        m_rs->Update();
        LastDllError = 0; // a saved write says so: an older refusal must not look like this one's
        LastRefusalHeld = false;
    } catch (const platform::Error& e) {
        refused(e);
    } catch (const std::exception& e) {
        refused(platform::Error(51, QString(), QString::fromLocal8Bit(e.what())));
    }
}

void clsWorkstation::BeginBatch()
{
    common::trap(QStringLiteral("clsWorkstation.BeginBatch"), [&] {
        if (!m_connection)
            platform::Error::raise(platform::DataErr::ObjectClosed);
        m_batchRefused = false;
        m_connection->BeginTrans();
    });
}

bool clsWorkstation::CommitBatch()
{
    bool committed = false;
    common::trap(QStringLiteral("clsWorkstation.CommitBatch"), [&] {
        if (!m_connection || !m_connection->InTransaction())
            return;
        if (!m_batchRefused) {
            try {
                m_connection->CommitTrans();
                committed = true;
                return;
            } catch (const platform::Error& e) {
                if (m_connection->InTransaction())
                    m_connection->RollbackTrans();
                // A commit another program's hold refuses is told as that; the trace follows.
                if (DatabaseHeld(e)) {
                    LastRefusalHeld = true;
                    tellRefused(true);
                }
                throw;
            }
        }
        m_connection->RollbackTrans();
    });
    if (!committed && m_rs) {
        // The cursor took the rolled back writes for saved: it reads the table again.
        m_readAgain = !common::trap(QStringLiteral("clsWorkstation.CommitBatch"), [&] { m_rs->Requery(); });
    }
    m_batchRefused = false;
    return committed;
}

// ---- properties ----

qint16 clsWorkstation::ID(const Variant& Index)
{
    qint16 result = 0;
    common::trap(QStringLiteral("clsWorkstation.ID(Index)"),
                 [&] {
                     const Variant v = GetData(Index, colID);
                     if (!v.isEmpty())
                         result = v.toInt();
                 },
                 {Index});
    return result;
}

void clsWorkstation::setID(const Variant& Index, qint16 vData)
{
    common::trap(QStringLiteral("clsWorkstation.ID(Index,vData)"), [&] { SetData(vData, Index, colID); },
                 {Index, vData});
}

QString clsWorkstation::Caption(const Variant& Index)
{
    QString result;
    common::trap(QStringLiteral("clsWorkstation.Caption(Index)"),
                 [&] { result = platform::displayText(GetData(Index, colCaption)); }, {Index});
    return result;
}

void clsWorkstation::setCaption(const Variant& Index, const QString& vData)
{
    common::trap(QStringLiteral("clsWorkstation.Caption(Index,vData)"), [&] { SetData(vData, Index, colCaption); },
                 {Index, vData});
}

Variant clsWorkstation::MachineName(const Variant& Index)
{
    Variant result;
    common::trap(QStringLiteral("clsWorkstation.MachineName(Index)"), [&] { result = GetData(Index, colMachineName); },
                 {Index});
    return result;
}

void clsWorkstation::setMachineName(const Variant& Index, const Variant& vData)
{
    common::trap(QStringLiteral("clsWorkstation.MachineName(Index,vData)"),
                 [&] { SetData(vData, Index, colMachineName); }, {Index, vData});
}

QString clsWorkstation::MachineIP(const Variant& Index)
{
    QString result;
    common::trap(QStringLiteral("clsWorkstation.MachineIP(Index)"),
                 [&] { result = platform::displayText(GetData(Index, colMachineIP)); }, {Index});
    return result;
}

void clsWorkstation::setMachineIP(const Variant& Index, const QString& vData)
{
    common::trap(QStringLiteral("clsWorkstation.MachineIP(Index,vData)"), [&] { SetData(vData, Index, colMachineIP); },
                 {Index, vData});
}

QString clsWorkstation::Policy(const Variant& Index)
{
    QString result;
    common::trap(QStringLiteral("clsWorkstation.Policy(Index)"),
                 [&] { result = platform::displayText(GetData(Index, colPolicy)); }, {Index});
    return result;
}

void clsWorkstation::setPolicy(const Variant& Index, const QString& vData)
{
    common::trap(QStringLiteral("clsWorkstation.Policy(Index,vData)"), [&] { SetData(vData, Index, colPolicy); },
                 {Index, vData});
}

bool clsWorkstation::MarkAsDamaged(const Variant& Index)
{
    bool result = false;
    common::trap(QStringLiteral("clsWorkstation.MarkAsDamaged(Index)"),
                 [&] {
                     const Variant v = GetData(Index, colMarkAsDamaged);
                     if (!v.isEmpty())
                         result = v.toBool();
                 },
                 {Index});
    return result;
}

void clsWorkstation::setMarkAsDamaged(const Variant& Index, bool vData)
{
    common::trap(QStringLiteral("clsWorkstation.MarkAsDamaged(Index,vData)"),
                 [&] { SetData(vData, Index, colMarkAsDamaged); }, {Index, vData});
}

double clsWorkstation::left(const Variant& Index)
{
    double result = 0;
    common::trap(QStringLiteral("clsWorkstation.left(Index)"),
                 [&] {
                     const Variant v = GetData(Index, colLeft);
                     if (!v.isEmpty())
                         result = v.toDouble();
                 },
                 {Index});
    return result;
}

void clsWorkstation::setleft(const Variant& Index, double vData)
{
    common::trap(QStringLiteral("clsWorkstation.left(Index,vData)"), [&] { SetData(vData, Index, colLeft); },
                 {Index, vData});
}

double clsWorkstation::tOp(const Variant& Index)
{
    double result = 0;
    common::trap(QStringLiteral("clsWorkstation.tOp(Index)"),
                 [&] {
                     const Variant v = GetData(Index, colTop);
                     if (!v.isEmpty())
                         result = v.toDouble();
                 },
                 {Index});
    return result;
}

void clsWorkstation::settOp(const Variant& Index, double vData)
{
    common::trap(QStringLiteral("clsWorkstation.tOp(Index,vData)"), [&] { SetData(vData, Index, colTop); },
                 {Index, vData});
}

void clsWorkstation::setPlace(const Variant& Index, double Left, double Top)
{
    common::trap(QStringLiteral("clsWorkstation.setPlace(Index,Left,Top)"),
                 [&] {
                     SetColumns({{colLeft, Left}, {colTop, Top}}, Index);
                 },
                 {Index, Left, Top});
}

// ---- rows as a whole ----

qint16 clsWorkstation::Count()
{
    qint16 result = 0;
    common::trap(QStringLiteral("clsWorkstation.Count"), [&] {
        if (!m_rs || m_rs->State() != platform::adStateOpen)
            platform::Error::raise(platform::DataErr::ObjectClosed);
        result = qint16(m_rs->RecordCount());
    });
    return result;
}

void clsWorkstation::Add(const QString& NickName, const QString& MachineName, const QString& MachineIP,
                         const QString& Policy)
{
    common::trap(QStringLiteral("clsWorkstation.Add(NickName,MachineName,MachineIP,Policy)"),
                 [&] {
                     if (!m_rs || m_rs->State() != platform::adStateOpen)
                         platform::Error::raise(platform::DataErr::ObjectClosed);
                     try {
                         // The number after the highest, which no row has had.
                         const qint16 newID = rtnNextID();
                         m_rs->AddNew();
                         m_rs->Fields(qint16(colID)).setValue(newID);
                         m_rs->Fields(qint16(colCaption)).setValue(NickName);
                         m_rs->Fields(qint16(colMachineName)).setValue(MachineName);
                         m_rs->Fields(qint16(colMachineIP)).setValue(MachineIP);
                         // The policy the caller names (the one in force): the settlements book it by name.
                         if (!Policy.isEmpty())
                             m_rs->Fields(qint16(colPolicy)).setValue(Policy);
                         m_rs->Update();
                     } catch (const platform::Error& e) {
                         // A refused row is dropped whole: nothing half-written stays behind for a later save. The
                         // caller reads whether another program's hold refused it.
                         LastRefusalHeld = DatabaseHeld(e);
                         m_readAgain = true;
                         if (m_rs->EditMode() != platform::adEditNone)
                             m_rs->CancelUpdate();
                         throw;
                     } catch (...) {
                         if (m_rs->EditMode() != platform::adEditNone)
                             m_rs->CancelUpdate();
                         throw;
                     }
                     LastDllError = 0;
                     LastRefusalHeld = false;
                 },
                 {NickName, MachineName, MachineIP, Policy});
}

bool clsWorkstation::setIdentity(const Variant& Index, const QString& Caption, const QString& MachineName,
                                 const QString& MachineIP)
{
    try {
        if (!rtnFindRow(Index))
            return false;
        m_rs->Fields(qint16(colCaption)).setValue(Caption);
        m_rs->Fields(qint16(colMachineName)).setValue(MachineName);
        m_rs->Fields(qint16(colMachineIP)).setValue(MachineIP);
        m_rs->Update();
        LastDllError = 0;
        return true;
    } catch (const platform::Error& e) {
        try {
            if (m_rs && m_rs->State() == platform::adStateOpen && m_rs->EditMode() != platform::adEditNone)
                m_rs->CancelUpdate();
        } catch (const platform::Error&) {
            // nothing is pending any more
        }
        LastDllError = double(e.number());
        LastRefusalHeld = DatabaseHeld(e);
        m_readAgain = true;
        if (e.number() == platform::ErrNo::GeneralFailure)
            tellRefused(LastRefusalHeld);
        else
            common::ErrorHandler().Trace(
                e, QStringLiteral("clsWorkstation.setIdentity(Index,Caption,MachineName,MachineIP)"),
                {Index, Caption, MachineName, MachineIP});
        return false;
    }
}

void clsWorkstation::Delete(const Variant& Index)
{
    common::trap(QStringLiteral("clsWorkstation.Delete(Index)"),
                 [&] {
                     if (!rtnFindRow(Index))
                         platform::Error::raise(platform::DataErr::NoCurrentRecord);
                     m_rs->Delete();
                     LastDllError = 0;
                 },
                 {Index});
}

namespace {
constinit platform::ProgramObject<clsWorkstation> tableInstance{"WorkstationList"};
} // namespace

clsWorkstation& WorkstationList()
{
    return tableInstance();
}

void ReleaseWorkstationList()
{
    tableInstance.release();
}

} // namespace marlbeck
