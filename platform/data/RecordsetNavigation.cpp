// The recordset's position among the rows shown, its moves and bookmarks, and the fields of the current record.
#include "platform/data/Recordset.h"

#include "platform/data/RowTable.h"
#include "platform/data/Statement.h"

#include <algorithm>

namespace platform {

// ---- the position ------------------------------------------------------------------------------------------

int Recordset::positionOf(int rowIndex) const
{
    // A linear search, because the view may be in any sort order. -1 means the row is not shown.
    const auto it = std::find(m_view.begin(), m_view.end(), rowIndex);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

// False for a row just deleted, although currentRowIndex still returns it. Code that reads or
// edits values asks here first.
bool Recordset::hasCurrent() const
{
    return m_open && m_deletedCurrent < 0 && m_pos >= 0 && m_pos < int(m_view.size());
}

int Recordset::currentRowIndex() const
{
    if (!m_open)
        return -1;
    // Must come before m_pos is used, which after a deletion already points to the following row.
    if (m_deletedCurrent >= 0)
        return m_deletedCurrent;
    return m_pos >= 0 && m_pos < int(m_view.size()) ? m_view[size_t(m_pos)] : -1;
}

// In an empty view both isBOF and isEOF are true; right after a deletion both are false, even if
// no rows are left.
bool Recordset::isBOF() const
{
    requireOpen();
    if (m_deletedCurrent >= 0)
        return false;
    return m_view.empty() || m_pos < 0;
}

bool Recordset::isEOF() const
{
    requireOpen();
    if (m_deletedCurrent >= 0)
        return false;
    return m_view.empty() || m_pos >= int(m_view.size());
}

// The moves end here. Positions run from -1 (BOF) to the view's size (EOF), and anything beyond is
// clamped. Moving also lets go of a deleted row.
void Recordset::setPosition(int viewPos, qint32 reason)
{
    m_deletedCurrent = -1;
    m_pos = std::clamp(viewPos, -1, int(m_view.size()));
    emitMove(reason);
}

// Leaving an edited row saves it. If Update raises, the error passes through the caller and the
// move does not take place.
void Recordset::finishEditBeforeMove()
{
    if (hasCurrent() && m_rows->isEditing(currentRowIndex()))
        Update();
}

// ---- moves -------------------------------------------------------------------------------------------------

void Recordset::MoveFirst()
{
    requireOpen();
    finishEditBeforeMove();
    setPosition(0, adRsnMoveFirst);
}

void Recordset::MoveLast()
{
    requireOpen();
    finishEditBeforeMove();
    // An empty view gets 0 rather than -1, the same position MoveFirst and rebuildView give it.
    setPosition(m_view.empty() ? 0 : int(m_view.size()) - 1, adRsnMoveLast);
}

void Recordset::MoveNext()
{
    requireOpen();
    finishEditBeforeMove();
    if (m_deletedCurrent >= 0) {
        setPosition(m_pos, adRsnMoveNext); // the deleted row's place already holds the row after it
        return;
    }
    // Stepping onto EOF is allowed, stepping on from it is not: with three rows, the move from
    // place 2 to 3 succeeds and the next one raises.
    if (isEOF())
        raiseRecordsetError(DataErr::NoCurrentRecord);
    setPosition(m_pos + 1, adRsnMoveNext);
}

void Recordset::MovePrevious()
{
    requireOpen();
    finishEditBeforeMove();
    if (m_deletedCurrent >= 0) {
        // From A, B, C with B deleted, the view is A, C and m_pos is 1, so 0 is A. Had A been
        // deleted, the result would be -1, which is BOF.
        setPosition(m_pos - 1, adRsnMovePrevious);
        return;
    }
    if (isBOF())
        raiseRecordsetError(DataErr::NoCurrentRecord);
    setPosition(m_pos - 1, adRsnMovePrevious);
}

// Turns a start argument into a place in the view. No value means the present position, which can
// be BOF or EOF.
int Recordset::startPosition(const Variant& start) const
{
    if (start.isEmpty() || start.isNull())
        return m_pos;
    // The number's type decides its meaning: whole-number types carry the bookmark constants,
    // while a row's bookmark is a double.
    if (start.type() == Variant::Type::Long || start.type() == Variant::Type::Integer) {
        switch (start.toLong()) {
        case adBookmarkCurrent:
            return m_pos;
        case adBookmarkFirst:
            return 0;
        case adBookmarkLast:
            // Gives -1 for an empty view.
            return int(m_view.size()) - 1;
        default:
            raiseRecordsetError(DataErr::InvalidArgument);
        }
    }
    // A bookmark names its row; the row must be shown.
    const qint64 row = qint64(int(start.toDouble())) - m_firstId;
    const int at = row >= 0 && row < m_rows->rowCount() ? positionOf(int(row)) : -1;
    if (at < 0)
        raiseRecordsetError(DataErr::BookmarkInvalid, QStringLiteral("The bookmark is not valid."));
    return at;
}

// Moves relative to a start, by default the current position; a target beyond either end becomes
// BOF or EOF through setPosition.
void Recordset::Move(qint32 numRecords, const Variant& start)
{
    requireOpen();
    finishEditBeforeMove();
    int base = startPosition(start);
    // The following row already stands at the deleted row's place. With place 2 deleted, moving by
    // 1 goes from base 1 to 2, and moving by -1 goes from 2 to 1.
    if (start.isEmpty() && m_deletedCurrent >= 0 && numRecords > 0)
        --base; // counted from the deleted row's place
    else if (start.isEmpty() &&
             ((isEOF() && numRecords > 0) || (isBOF() && numRecords < 0) || (!hasCurrent() && numRecords == 0)))
        raiseRecordsetError(DataErr::NoCurrentRecord);
    setPosition(base + numRecords, adRsnMove);
}

// Counts the rows shown, so a filter or a deletion lowers it.
qint32 Recordset::RecordCount() const
{
    requireOpen();
    return qint32(m_view.size());
}

qint32 Recordset::AbsolutePosition() const
{
    requireOpen();
    // Tested first, because position 0 in an empty view would otherwise pass for EOF.
    if (m_view.empty())
        return adPosUnknown;
    if (m_pos < 0)
        return adPosBOF;
    if (m_pos >= int(m_view.size()))
        return adPosEOF;
    return m_pos + 1;
}

void Recordset::setAbsolutePosition(qint32 position)
{
    requireOpen();
    // Positions are counted from 1 here. A bad one is refused before the open edit is saved.
    if (position < 1 || position > int(m_view.size()))
        raiseRecordsetError(DataErr::InvalidArgument);
    finishEditBeforeMove();
    setPosition(position - 1, adRsnMove);
}

// Built from the row's index, not its place, so it still names the same row after a new sort or
// filter. A row just deleted has one too.
Variant Recordset::Bookmark() const
{
    requireOpen();
    const int row = currentRowIndex();
    if (row < 0)
        raiseRecordsetError(DataErr::NoCurrentRecord);
    return double(m_firstId + row);
}

void Recordset::setBookmark(const Variant& bookmark)
{
    requireOpen();
    // Whole-number types are refused because startPosition would read them as bookmark constants.
    if (!bookmark.isNumber() || bookmark.type() != Variant::Type::Double)
        raiseRecordsetError(DataErr::BookmarkInvalid, QStringLiteral("The bookmark is not valid."));
    // Resolved before the edit is finished, so an invalid bookmark leaves the edit open.
    const int at = startPosition(bookmark);
    finishEditBeforeMove();
    setPosition(at, adRsnMove);
}

EditModeEnum Recordset::EditMode() const
{
    requireOpen();
    // Asked first, since hasCurrent is false for a deleted row and would give adEditNone.
    if (m_deletedCurrent >= 0)
        return adEditDelete;
    if (!hasCurrent())
        return adEditNone;
    const int row = currentRowIndex();
    if (!m_rows->isEditing(row))
        return adEditNone;
    return m_rows->isAdding(row) ? adEditAdd : adEditInProgress;
}

// Also answers for a row just deleted, through currentRowIndex.
RecordStatusEnum Recordset::Status() const
{
    requireOpen();
    const int row = currentRowIndex();
    if (row < 0)
        raiseRecordsetError(DataErr::NoCurrentRecord);
    return m_rows->status(row);
}

// ---- fields ------------------------------------------------------------------------------------------------

int Recordset::fieldIndex(const QString& name) const
{
    // Case is ignored, and where names repeat the first field wins.
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f.name;
    return names;
}

// Accepts a position counted from 0 or a name. A string is only ever a name, so "2" looks for a
// field called 2.
int Recordset::resolveField(const Variant& index) const
{
    requireOpen();
    if (index.isNumber()) {
        const double d = index.toDouble();
        // The range is tested before the cast to int; the last test refuses fractions such as 1.5.
        if (d >= 0 && d < double(m_fields.size()) && d == double(int(d)))
            return int(d);
    } else if (index.isString()) {
        const int i = fieldIndex(index.toString());
        if (i >= 0)
            return i;
    }
    raiseRecordsetError(DataErr::ItemNotFound);
}

// Takes a place in the view, not a row index, and leaves the current position alone.
Variant Recordset::valueAt(int viewRow, int field) const
{
    requireOpen();
    if (viewRow < 0 || viewRow >= int(m_view.size()) || field < 0 || field >= int(m_fields.size()))
        raiseRecordsetError(ErrNo::SubscriptOutOfRange);
    return m_rows->value(m_view[size_t(viewRow)], field);
}

Variant Recordset::fieldValue(int field) const
{
    requireOpen();
    if (!hasCurrent())
        raiseRecordsetError(DataErr::NoCurrentRecord);
    return m_rows->value(currentRowIndex(), field);
}

// Unlike fieldValue, this also works on a row just deleted, whose saved values can still be read.
Variant Recordset::originalValue(int field) const
{
    requireOpen();
    if (currentRowIndex() < 0)
        raiseRecordsetError(DataErr::NoCurrentRecord);
    return m_rows->savedValue(currentRowIndex(), field);
}

} // namespace platform
