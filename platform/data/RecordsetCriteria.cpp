// The rows a recordset shows: its filter, its sort order, and Find among them.
#include "platform/data/Recordset.h"

#include "platform/data/Criteria.h"
#include "platform/data/RowMatcher.h"
#include "platform/data/RowOrder.h"
#include "platform/data/RowTable.h"
#include "platform/data/Statement.h"

#include <optional>

namespace platform {

// Every row that is not gone and meets the filter, in the order of the sort keys (else in the order read).
void Recordset::rebuildView(bool keepCurrent)
{
    // Read before the view is cleared, since the row index is found through m_view. Places change
    // in a rebuild; row indexes do not.
    const int keep = keepCurrent && hasCurrent() ? currentRowIndex() : -1;
    const RowTable& rows = *m_rows;
    std::optional<RowMatcher> matcher;
    if (m_filter)
        matcher.emplace(*m_filter, rows);
    m_view.clear();
    // With a filter the number of matches is unknown, so room for every row is reserved only
    // without one.
    if (!m_filter)
        m_view.reserve(size_t(rows.rowCount()));
    // The touched rows come in the order of their indexes, as the loop does.
    auto touched = rows.states().begin();
    const auto touchedEnd = rows.states().end();
    for (int i = 0; i < rows.rowCount(); ++i) {
        const RowTable::State* state = nullptr;
        // One iterator moves along with the loop, which saves a lookup per row. With states for
        // rows 2 and 5, it waits at 2, is taken at i = 2, then waits at 5. It must advance before
        // the tests below can skip the row, or later states would be missed.
        if (touched != touchedEnd && touched->first == i)
            state = &(touched++)->second;
        if (state && (state->hidden || state->status == adRecDeleted))
            continue;
        if (matcher && !matcher->matches(i, state))
            continue;
        m_view.push_back(i);
    }
    RowOrder(rows, m_sortKeys).sort(m_view);
    m_deletedCurrent = -1;
    // A row that the filter now leaves out is not found, and the first row becomes current. In an
    // empty view, position 0 is both BOF and EOF.
    const int at = keep >= 0 ? positionOf(keep) : -1;
    m_pos = at >= 0 ? at : 0;
}

// Text sets a filter; an empty value, blank text or adFilterNone removes it. Other numbers are
// refused.
void Recordset::setFilter(const Variant& criteria)
{
    requireOpen();
    QString text;
    if (criteria.isString())
        text = criteria.toString();
    else if (!(criteria.isEmpty() || (criteria.isNumber() && criteria.toLong() == adFilterNone)))
        raiseRecordsetError(DataErr::InvalidArgument);
    std::shared_ptr<criteria::Node> parsed;
    if (!text.trimmed().isEmpty()) {
        const criteria::FieldLookup lookup{[this](const QString& n) { return fieldIndex(n); },
                                           [this](int f) { return m_fields[size_t(f)].type; }};
        parsed = criteria::parse(text, lookup); // raises: nothing changes
    }
    // Comes after the parse and before the new filter is stored: if saving the open edit fails,
    // the old filter and view remain.
    finishEditBeforeMove();
    m_filter = std::move(parsed);
    m_filterText = m_filter ? text : QString();
    rebuildView(false);
    emitRecordsetChange(adRsnMove);
    emitMove(adRsnMove);
}

// Works like setFilter: parse, finish the edit, then replace the keys and start at the first row.
// Text that yields no keys removes the sort order.
void Recordset::setSort(const QString& sort)
{
    requireOpen();
    const criteria::FieldLookup lookup{[this](const QString& n) { return fieldIndex(n); },
                                       [this](int f) { return m_fields[size_t(f)].type; }};
    auto keys = criteria::parseSort(sort, lookup); // raises: nothing changes
    finishEditBeforeMove();
    m_sortKeys = std::move(keys);
    m_sortText = m_sortKeys.empty() ? QString() : sort;
    rebuildView(false);
    emitRecordsetChange(adRsnMove);
    emitMove(adRsnMove);
}

// Searches the rows shown, from the start position in the given direction, and moves to the first
// match.
void Recordset::Find(const QString& text, qint32 skipRecords, SearchDirectionEnum direction, const Variant& start)
{
    requireOpen();
    const criteria::FieldLookup lookup{[this](const QString& n) { return fieldIndex(n); },
                                       [this](int f) { return m_fields[size_t(f)].type; }};
    const auto node = criteria::parse(text, lookup, true);
    if (start.isEmpty() && !hasCurrent() && m_deletedCurrent < 0)
        raiseRecordsetError(DataErr::NoCurrentRecord);
    finishEditBeforeMove();
    const int step = direction == adSearchBackward ? -1 : 1;
    int pos = startPosition(start);
    // After a deletion m_pos already holds the following row. With place 2 deleted, a forward
    // search starts at 2 and a backward one at 1.
    if (start.isEmpty() && m_deletedCurrent >= 0 && step < 0)
        --pos;
    // The matcher points into the criteria tree, so node must outlive it.
    const RowMatcher matcher(*node, *m_rows);
    const bool touched = !m_rows->states().empty();
    // With skipRecords 0 the starting row itself is tested; 1 starts at its neighbour, for example
    // place 4 when searching backward from 5.
    for (pos += skipRecords * step; pos >= 0 && pos < int(m_view.size()); pos += step) {
        const int row = m_view[size_t(pos)];
        if (matcher.matches(row, touched ? m_rows->state(row) : nullptr)) {
            setPosition(pos, adRsnMove);
            return;
        }
    }
    // Without a match the position ends at EOF going forward, or at BOF going backward.
    setPosition(step > 0 ? int(m_view.size()) : -1, adRsnMove);
}

} // namespace platform
