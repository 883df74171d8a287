/*
 * Ties a grid to its data source, so that the source's current record follows the grid's row and
 * an unfinished entry is dropped when the user goes elsewhere. Clicks and keys pass through
 * positionOnRow, which drops the entry, tells the window through the family's callbacks and then
 * moves the source; only after that do the callbacks for a header click or a key run. The source
 * is asked for anew at each use and may be absent. Mouse events feed the column drag, which shares
 * no state with the record handling. The signal handlers run inside common::trap under the
 * window's and grid's names.
 */
#include "server/datawindows/DataWindowGrid.h"

#include "common/Trap.h"
#include "platform/data/Recordset.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/PopupMenu.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"

#include <QFocusEvent>

namespace marlbeck {

using namespace platform;

namespace {
// The control that Tab (or Shift+Tab) reaches after `from` in its window, passing over what takes no Tab.
QWidget* nextTabStop(QWidget* from, bool forward)
{
    // The focus chain is a ring: coming back to `from` means that no other control qualifies.
    for (QWidget* w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (w->window() == from->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            return w;
    }
}
} // namespace

// Without a parent the grid owns this object, so the two go together. The callbacks are read from
// m_family, since `family` has been moved from.
DataWindowGrid::DataWindowGrid(FlexGrid& grid, DataGridFamily family, QObject* parent)
    : QObject(parent ? parent : &grid), m_grid(grid), m_family(std::move(family))
{
    connect(&grid, &FlexGrid::Click, this, &DataWindowGrid::Click);
    connect(&grid, &FlexGrid::DblClick, this, &DataWindowGrid::DblClick);
    connect(&grid, &FlexGrid::GotFocus, this, &DataWindowGrid::GotFocus);
    connect(&grid, &FlexGrid::KeyDown, this, &DataWindowGrid::KeyDown);
    // The grid moves for an arrow key after the key was heard: the data source follows it there at once.
    connect(&grid, &FlexGrid::KeyMoved, this, [this] {
        common::trap(trace("_KeyDown(KeyCode,Shift)"), [&] {
            FollowRow();
            if (m_family.positioned)
                m_family.positioned();
        });
    });
    connect(&grid, &FlexGrid::MouseDown, this, &DataWindowGrid::MouseDown);
    connect(&grid, &FlexGrid::MouseMove, this, &DataWindowGrid::MouseMove);
    connect(&grid, &FlexGrid::MouseUp, this, &DataWindowGrid::MouseUp);
    connect(&grid, &FlexGrid::DragDrop, this, &DataWindowGrid::DragDrop);
    grid.installEventFilter(this);
    // The Enter key that edits is the grid's before it is the window's default button's.
    if (m_family.enterKey)
        Form::setTakesEnter(&grid, true);
}

bool DataWindowGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_grid || event->type() != QEvent::FocusIn)
        return false;
    // Tab is no choice of a row: it passes over the grid while a record is being entered, whose getting the focus
    // would drop what was typed without a word.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) || !somethingPending())
        return false;
    if (QWidget* next = nextTabStop(&m_grid, reason == Qt::TabFocusReason))
        next->setFocus(reason);
    // The event is consumed even when no other control was found, so the grid does not handle this
    // FocusIn and the entry stays.
    return true;
}

// An entry can be pending in two places: the shared editing state, or changes in the source's
// recordset that outlived it. Without a source only the first counts.
bool DataWindowGrid::somethingPending() const
{
    if (RecordEditing().pending())
        return true;
    clsDatabase* source = m_family.source ? m_family.source() : nullptr;
    const RecordsetPtr rs = source ? source->primaryRecordset() : RecordsetPtr();
    return rs && rs->hasPendingChanges();
}

bool DataWindowGrid::discardPending(clsDatabase& source)
{
    if (RecordEditing().discardPending([&source] { source.Cancel(); }))
        return true;
    // A change typed after a click ended the entry (the product editor stays open on the clicked record) is
    // dropped by the next move of the row, as the entry was by the first.
    const RecordsetPtr rs = source.primaryRecordset();
    // False tells positionOnRow that nothing was dropped, so the window's discarded callback stays
    // silent.
    if (!rs || !rs->hasPendingChanges())
        return false;
    source.Cancel();
    return true;
}

// With window "W" and grid "G", "_Click" gives "W.G_Click".
QString DataWindowGrid::trace(const char* handler) const
{
    return m_family.window + QLatin1Char('.') + m_family.grid + QLatin1String(handler);
}

void DataWindowGrid::FollowRow()
{
    clsDatabase* source = m_family.source ? m_family.source() : nullptr;
    // A grid with only fixed rows, or one whose current row is a fixed one, has no record to
    // follow; the source stays where it is.
    if (!source || m_grid.Rows() <= m_grid.FixedRows() || m_grid.Row() < m_grid.FixedRows())
        return;
    const Variant count = source->RecordCount();
    if (count.isEmpty() || count.toLong() == 0)
        return;
    // Grid row r is record r: the grid shows the source's rows in the source's order.
    source->MoveFirst();
    // With one fixed row, grid row 3 moves 3 - 1 = 2 records on from the first, to the third.
    source->Move(m_grid.Row() - m_grid.FixedRows());
}

// False when there is no source or it has no records. True does not promise a move: on a fixed row
// FollowRow leaves the source alone, yet the caller's positioned callback still runs.
bool DataWindowGrid::positionOnRow()
{
    clsDatabase* source = m_family.source ? m_family.source() : nullptr;
    if (!source)
        return false;
    const Variant count = source->RecordCount();
    if (count.isEmpty() || count.toLong() == 0)
        return false;
    // The entry is dropped and the window told before FollowRow, so the discarded callback runs
    // while the source has not yet moved to the new row.
    if (discardPending(*source) && m_family.discarded)
        m_family.discarded();
    FollowRow();
    return true;
}

void DataWindowGrid::Click()
{
    common::trap(trace("_Click"), [&] {
        // Read before positionOnRow, whose callbacks may change the grid's selection.
        const bool onHeader = m_grid.RowSel() == 0;
        if (positionOnRow() && m_family.positioned)
            m_family.positioned();
        if (onHeader && m_family.headerSelected)
            m_family.headerSelected();
    });
}

void DataWindowGrid::DblClick()
{
    common::trap(trace("_DblClick"), [&] {
        if (m_family.dblClick)
            m_family.dblClick();
    });
}

void DataWindowGrid::GotFocus()
{
    common::trap(trace("_GotFocus"), [&] {
        clsDatabase* source = m_family.source ? m_family.source() : nullptr;
        // Such a window cancels at each focus, with or without an entry pending, and its discarded
        // callback runs each time.
        if (m_family.gotFocusAlwaysCancels) {
            RecordEditing().clear();
            if (source)
                source->Cancel();
            if (m_family.discarded)
                m_family.discarded();
            return;
        }
        // Only the shared editing state is asked here; changes pending in the recordset alone are
        // left for the next positionOnRow.
        if (RecordEditing().discardPending([source] {
                if (source)
                    source->Cancel();
            }) &&
            m_family.discarded)
            m_family.discarded();
    });
}

void DataWindowGrid::KeyDown(int& KeyCode, int Shift)
{
    common::trap(trace("_KeyDown(KeyCode,Shift)"),
                 [&] {
                     // This must come before positionOnRow, which would drop the entry. The key is
                     // zeroed through the reference and the focus goes to the box the window
                     // names; if it names none, the key is handled as usual.
                     if (RecordEditing().pending() && m_family.pendingKeyFocus) {
                         if (QWidget* box = m_family.pendingKeyFocus()) {
                             KeyCode = 0;
                             box->setFocus(Qt::OtherFocusReason);
                             return;
                         }
                     }
                     if (positionOnRow() && m_family.positioned)
                         m_family.positioned();
                     // The source already stands on the grid's row here, so these callbacks act on
                     // the record the user sees selected.
                     if (KeyCode == 13 && m_family.enterKey)
                         m_family.enterKey();
                     else if (KeyCode == 46 && m_family.deleteKey)
                         m_family.deleteKey();
                     else if (KeyCode == 70 && Shift == 2 && m_family.searchKey)
                         m_family.searchKey();
                 },
                 {KeyCode, Shift});
}

void DataWindowGrid::MouseDown(int Button, int Shift, double x, double y)
{
    common::trap(trace("_MouseDown(Button,Shift,x,y)"), [&] { m_drag.MouseDown(m_grid.MouseRow(), x, y); },
                 {Button, Shift, x, y});
}

void DataWindowGrid::MouseMove(int Button, int Shift, double x, double y)
{
    common::trap(trace("_MouseMove(Button,Shift,x,y)"),
                 [&] {
                     // MouseMove answers true once per header press, so the grid's drag is not
                     // begun again while the pointer travels on.
                     if (m_drag.MouseMove(Button, m_grid.MouseRow(), m_grid.MouseCol(), x, y))
                         m_grid.Drag(1);
                 },
                 {Button, Shift, x, y});
}

void DataWindowGrid::MouseUp(int Button, int Shift, double x, double y)
{
    common::trap(trace("_MouseUp(Button,Shift,x,y)"),
                 [&] {
                     // Disarmed before the checks below, so a release that shows no menu ends the
                     // arming too.
                     m_drag.MouseUp();
                     if (Button != 2 || !m_family.menu)
                         return;
                     if (m_family.menuAllowed && !m_family.menuAllowed())
                         return;
                     PopupMenu(m_family.menu);
                 },
                 {Button, Shift, x, y});
}

void DataWindowGrid::DragDrop(QWidget* Source, double x, double y)
{
    Q_UNUSED(Source);
    common::trap(trace("_DragDrop(Source,x,y)"),
                 [&] {
                     const int column = m_drag.DragDrop(m_grid.MouseRow());
                     if (column < 0)
                         return;
                     // Redraw is held off so that the grid does not paint while the column changes
                     // place.
                     m_grid.setRedraw(false);
                     m_grid.setColPosition(column, m_grid.MouseCol());
                     m_grid.setRedraw(true);
                 },
                 {QString(), x, y});
}

// Selects a row from code. Unlike a click it drops no pending entry and calls no callback, and it
// has no trap of its own, so an error reaches the caller. FollowRow reads the row back from the
// grid, not from `row`.
void DataWindowGrid::SelectRow(qint16& row)
{
    basEnhanceControl::SelectGridRow(row, m_grid);
    FollowRow();
}

} // namespace marlbeck
