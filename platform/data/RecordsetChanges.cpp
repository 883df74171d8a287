// A recordset's pending changes: field values, new and deleted rows, and saving or dropping them.
#include "platform/data/Recordset.h"

#include "platform/data/BatchSave.h"
#include "platform/data/JetSql.h"
#include "platform/data/RowTable.h"
#include "platform/data/Statement.h"

namespace platform {

// The field check and the conversion come before the row is touched, so a refused field or a
// failing conversion opens no edit. The first change opens the edit and takes the snapshot that
// CancelUpdate goes back to; later changes join the same edit.
void Recordset::setFieldValue(int field, const Variant& value)
{
    ensureUpdatable();
    if (!hasCurrent())
        raiseRecordsetError(DataErr::NoCurrentRecord);
    const FieldInfo& info = m_fields[size_t(field)];
    if (info.baseColumn.isEmpty())
        raiseRecordsetError(DataErr::ErrorsOccurred, QStringLiteral("Field '%1' cannot be updated.").arg(info.name));
    const Variant converted = jet::coerce(value, info.type);
    const int row = currentRowIndex();
    RowTable::State& r = m_rows->touch(row);
    bool first = false;
    if (!r.editing) {
        // Values and status are captured before either changes. In batch mode the row may already
        // be modified, and cancelling this edit must leave that earlier change pending.
        r.beforeEdit = m_rows->values(row);
        r.statusBeforeEdit = r.status;
        r.editing = true;
        r.adding = false;
        // A new row keeps adRecNew here; Delete and CancelBatch rely on that status to hide the
        // row instead of treating it as a saved one.
        if (r.status == adRecUnmodified)
            r.status = adRecModified;
        first = true;
        if (r.values.empty()) {
            // The values as saved, converted once for the edit and for the save's comparison.
            r.values = r.beforeEdit;
            if (r.saved.empty())
                r.saved = r.beforeEdit;
        }
    }
    m_rows->setValue(row, field, converted);
    if (first)
        emitRecordChange(adRsnFirstChange, 1);
    qint32 status = adStatusOK;
    Q_EMIT FieldChangeComplete(1, QList<qint32>{field}, nullptr, &status, this);
}

// Deleted rows count as pending too. Hidden rows do not: they were added and then abandoned, so
// there is nothing to save for them.
bool Recordset::hasPendingChanges() const
{
    for (const auto& [row, r] : m_rows->states())
        if (!r.hidden && r.status != adRecUnmodified)
            return true;
    return false;
}

// Deleted rows are left out, and so are changed rows the current filter does not show. Marks are
// built as in Bookmark: with m_firstId 100, row 3 gives 103.
QList<Variant> Recordset::pendingBookmarks() const
{
    QList<Variant> marks;
    for (const auto& [row, r] : m_rows->states())
        if (!r.hidden && (r.status == adRecNew || r.status == adRecModified) && positionOf(row) >= 0)
            marks << Variant(double(m_firstId + row));
    return marks;
}

// The new row goes to the end of the view whatever the filter and sort order say; the next
// rebuildView puts it where they want it.
void Recordset::AddNew()
{
    ensureUpdatable();
    finishEditBeforeMove();
    // Taken after the open edit is finished and before the position moves, so that CancelUpdate
    // can return to this row. -1 means there was none.
    m_beforeAddNew = hasCurrent() ? currentRowIndex() : -1;
    const int row = m_rows->addRow();
    ++m_nextId;
    m_view.push_back(row);
    // A deletion mark takes precedence over m_pos in currentRowIndex, so it has to go before the
    // new row can be current.
    m_deletedCurrent = -1;
    m_pos = int(m_view.size()) - 1;
    emitRecordChange(adRsnAddNew, 1);
    emitMove(adRsnMove);
}

// Ends the edit of the current row. In batch mode nothing is written: the row keeps its new or
// modified status until UpdateBatch. Without a current row or an open edit the call does nothing.
void Recordset::Update()
{
    requireOpen();
    if (!hasCurrent())
        return;
    const int index = currentRowIndex();
    if (!m_rows->isEditing(index))
        return;
    if (m_lockType != adLockBatchOptimistic) {
        try {
            // A failed save leaves through the rethrow below, before the editing flags are
            // cleared, so the user can correct the values or cancel.
            saveRows({index});
        } catch (const Error& e) {
            emitRecordChange(adRsnUpdate, 0, &e);
            throw;
        }
    }
    RowTable::State& saved = m_rows->touch(index);
    saved.editing = false;
    saved.adding = false;
    m_rows->settle(index);
    emitRecordChange(adRsnUpdate, 1);
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (!hasCurrent())
        return;
    const int index = currentRowIndex();
    if (!m_rows->isEditing(index))
        return;
    RowTable::State& r = m_rows->touch(index);
    if (r.adding) {
        // The row is hidden, not removed: bookmarks and the view refer to rows by index.
        r.hidden = true;
        r.editing = r.adding = false;
        m_view.erase(m_view.begin() + m_pos);
        // The earlier row is looked up again after the erase. If it is no longer shown, the last
        // row becomes current, or position 0 in an empty view.
        const int back = m_beforeAddNew >= 0 ? positionOf(m_beforeAddNew) : -1;
        m_pos = back >= 0 ? back : (m_view.empty() ? 0 : int(m_view.size()) - 1);
        emitRecordChange(adRsnUndoAddNew, 1);
        emitMove(adRsnMove);
        return;
    }
    // In batch mode this may not be the saved state. A value changed from A to B, updated, then
    // edited to C goes back to B, and the row stays modified.
    r.values = r.beforeEdit;
    r.status = r.statusBeforeEdit;
    r.editing = false;
    emitRecordChange(adRsnUndoUpdate, 1);
}

void Recordset::Delete(AffectEnum)
{
    ensureUpdatable();
    if (!hasCurrent())
        raiseRecordsetError(DataErr::NoCurrentRecord);
    const int index = currentRowIndex();
    RowTable::State& r = m_rows->touch(index);
    const RecordStatusEnum before = r.status;
    // A row still marked new is only hidden; the database is not asked to delete it, in either
    // lock mode.
    const bool unsaved = r.status == adRecNew;
    if (r.editing && !unsaved)
        r.values = r.beforeEdit; // an edit that is deleted is not saved
    r.editing = r.adding = false;
    if (unsaved)
        r.hidden = true;
    else
        r.status = adRecDeleted;
    // The erase moves the following row into this place while m_deletedCurrent keeps the deleted
    // row current. The moves and Find allow for both; the place is also kept for restoreDeleted.
    const int at = m_pos;
    m_view.erase(m_view.begin() + at);
    m_deletedCurrent = index;
    if (!unsaved && m_lockType != adLockBatchOptimistic) {
        try {
            saveRows({index});
        } catch (const Error& e) {
            restoreDeleted(index, before, at);
            emitRecordChange(adRsnDelete, 0, &e);
            throw;
        }
    }
    emitRecordChange(adRsnDelete, 1);
}

// A deletion that could not be saved: the row is back in its place, current, with its status.
void Recordset::restoreDeleted(int index, RecordStatusEnum status, int at)
{
    m_rows->touch(index).status = status;
    // With rows 5, 6, 7 and row 6 deleted from place 1, the view is 5, 7; inserting at 1 gives 5,
    // 6, 7 again. This holds only while the view is unchanged since the erase.
    m_view.insert(m_view.begin() + at, index);
    m_deletedCurrent = -1;
    m_pos = at;
}

// Only adAffectCurrent narrows the save; other values take every pending row. When no row is
// pending, no event is raised.
void Recordset::UpdateBatch(AffectEnum affect)
{
    requireOpen();
    // This may be a row just deleted, so adAffectCurrent can save that deletion.
    const int current = currentRowIndex();
    bool wasEditing = false, wasAdding = false;
    if (hasCurrent() && m_rows->isEditing(current)) {
        RowTable::State& r = m_rows->touch(current);
        wasEditing = true;
        wasAdding = r.adding;
        // The flags are dropped before the save and put back if it fails, so the edit is open
        // again as it was.
        r.editing = r.adding = false; // the implicit Update
    }
    std::vector<int> pending;
    for (const auto& [i, r] : m_rows->states()) {
        if (r.hidden || r.status == adRecUnmodified)
            continue;
        if (affect == adAffectCurrent && i != current)
            continue;
        pending.push_back(i);
    }
    if (pending.empty())
        return;
    try {
        saveRows(pending);
    } catch (const Error& e) {
        if (wasEditing) {
            RowTable::State& r = m_rows->touch(current);
            r.editing = true;
            r.adding = wasAdding;
        }
        emitRecordChange(adRsnUpdate, 0, &e);
        throw;
    }
    emitRecordChange(adRsnUpdate, qint32(pending.size()));
}

// Added rows are hidden, while changed and deleted rows return to their saved values. As in
// UpdateBatch, only adAffectCurrent limits this to one row.
void Recordset::CancelBatch(AffectEnum affect)
{
    requireOpen();
    const int current = currentRowIndex();
    qint32 count = 0;
    // Settling waits until the loop is over, so it does not happen during the walk over the same
    // states.
    std::vector<int> touched;
    for (auto& [i, r] : m_rows->states()) {
        if (affect == adAffectCurrent && i != current)
            continue;
        if (r.hidden)
            continue;
        if (r.status == adRecNew) {
            r.hidden = true;
            ++count;
        } else if (r.status != adRecUnmodified || r.editing) {
            r.values.clear(); // as saved
            r.status = adRecUnmodified;
            ++count;
        }
        r.editing = r.adding = false;
        touched.push_back(i);
    }
    for (int i : touched)
        m_rows->settle(i);
    // The current row may be a deleted one that has just been restored; it then becomes current
    // again if the filter shows it. Otherwise the position falls to the first row.
    const bool keep = current >= 0 && !m_rows->isHidden(current);
    if (m_deletedCurrent >= 0)
        m_deletedCurrent = -1;
    // Rebuild the rows shown: restored rows come back in their places.
    rebuildView(false);
    const int at = keep ? positionOf(current) : -1;
    m_pos = at >= 0 ? at : 0;
    emitRecordChange(adRsnUndoUpdate, count);
    emitMove(adRsnMove);
}

// Both checks come before any row is handed over. The BatchSave lasts for this call only, while
// the statements it uses are held by the recordset.
void Recordset::saveRows(const std::vector<int>& rowIndexes)
{
    ensureUpdatable();
    sqlite3* db = database();
    m_connection->requireWritable();
    BatchSave(db, m_baseTable, m_baseColumns, *m_rows, *m_saveStatements).run(rowIndexes);
}

} // namespace platform
