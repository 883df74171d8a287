#pragma once

#include "server/datawindows/ColumnDrag.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace platform {
class FlexGrid;
}

namespace marlbeck {

class clsDatabase;

// What one data window's grid does beyond the handlers every data window shares: the catalogue is the complete
// instance; the supplier, department, member and operator windows leave out or add what their own grid does.
struct DataGridFamily {
    // The window's and the grid's names in the trace texts ("frmPOS", "grdSTOCK").
    QString window;
    QString grid;
    // The window's data source as it is now (a search or Show All may replace it).
    std::function<clsDatabase*()> source;
    // The context menu opened by a right-button release over the grid.
    QMenu* menu = nullptr;
    // The menu opens only while this holds (the supplier window: while its first detail label shows a value).
    std::function<bool()> menuAllowed;
    // Double click and the Enter key: the window's Edit. Without `enterKey` the Enter key does nothing of its own
    // (the supplier and department windows).
    std::function<void()> dblClick;
    std::function<void()> enterKey;
    // The Delete key: the window's delete with its confirmation.
    std::function<void()> deleteKey;
    // F with Ctrl alone: the window's search (the member register opens it from its grid on every view).
    std::function<void()> searchKey;
    // After a click or key made the highlighted row current (the catalogue's Add Stock availability, the supplier
    // window's read-only labels).
    std::function<void()> positioned;
    // A click or the grid's gaining the focus dropped a pending change (the supplier window leaves its edit mode).
    std::function<void()> discarded;
    // The grid's gaining the focus cancels whether or not a flag is set, and always reports `discarded`.
    bool gotFocusAlwaysCancels = false;
    // Where a key typed on the grid sends the focus while a record is pending (the entry's first box); the key does
    // nothing else, so it never drops the record. Without it the key ends the entry as a click does.
    std::function<QWidget*()> pendingKeyFocus;
    // A click whose selection ends on the header row (RowSel 0) (the department window gives itself the focus).
    std::function<void()> headerSelected;
};

// The handlers of a data window's grid. They keep the window's data source on the row the operator highlights, so
// that every action (Edit, Delete, Add Stock, from keys, buttons or the menu) acts on that row: a click and every
// key position it, the latter also after the grid has moved for the key. A click or the grid's gaining the focus
// first drops a pending change (the editing flags' rule), and so does every move of the row; Tab passes over the
// grid while a record is pending. Double click and Enter edit (the grid takes Enter before the window's default
// button), Delete deletes, a right release opens the context menu without moving, and the header's columns can be
// dragged into another order.
class DataWindowGrid : public QObject {
    Q_OBJECT
public:
    DataWindowGrid(platform::FlexGrid& grid, DataGridFamily family, QObject* parent = nullptr);

    // The handlers, connected to the grid's events by the constructor; the window may also call them.
    void Click();
    void DblClick();
    void GotFocus();
    void KeyDown(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseMove(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void DragDrop(QWidget* Source, double x, double y);

    // Highlights data row `row` (the last one when past it; the variable takes the row chosen) and moves the data
    // source there, without dropping anything pending: what a window calls after it binds the grid anew.
    void SelectRow(qint16& row);
    // Moves the data source to the highlighted row (nothing when the grid or the source has no record).
    void FollowRow();

    const ColumnDrag& drag() const { return m_drag; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first step of a click and of every key: drops what is pending, then follows the highlighted row.
    bool positionOnRow();
    // Drops a pending entry, or a change typed with no entry flagged; true when something was dropped.
    bool discardPending(clsDatabase& source);
    bool somethingPending() const;
    QString trace(const char* handler) const;

    platform::FlexGrid& m_grid;
    DataGridFamily m_family;
    ColumnDrag m_drag;
};

} // namespace marlbeck
