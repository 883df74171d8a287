#pragma once

#include "platform/data/Connection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {

namespace criteria {
struct Node;
}
class RowTable;
class Statement;
class StatementCache;

enum EditModeEnum : qint32 { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };
enum BookmarkEnum : qint32 { adBookmarkCurrent = 0, adBookmarkFirst = 1, adBookmarkLast = 2 };
enum SearchDirectionEnum : qint32 { adSearchBackward = -1, adSearchForward = 1 };
enum AffectEnum : qint32 { adAffectCurrent = 1, adAffectGroup = 2, adAffectAll = 3 };
enum PositionEnum : qint32 { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum FilterGroupEnum : qint32 { adFilterNone = 0 };
enum RecordStatusEnum : qint32 { adRecOK = 0, adRecNew = 1, adRecModified = 2, adRecDeleted = 4, adRecUnmodified = 8 };
// The kind of a field, from the declared type of its column.
enum DataTypeEnum : qint32 {
    adEmpty = 0,      // an expression without a declared type: each value keeps its own kind
    adSmallInt = 2,   // SMALLINT: 16-bit integer
    adInteger = 3,    // INTEGER, COUNTER: 32-bit integer
    adDouble = 5,     // DOUBLE, REAL, FLOAT
    adCurrency = 6,   // CURRENCY: stored as integer ten-thousandths, exact
    adDate = 7,       // DATETIME: stored as ISO text "yyyy-MM-dd hh:mm:ss"
    adBoolean = 11,   // BOOLEAN (yes/no): stored as 1 or 0
    adVarWChar = 202, // TEXT
};
enum EventReasonEnum : qint32 {
    adRsnAddNew = 1,
    adRsnDelete = 2,
    adRsnUpdate = 3,
    adRsnUndoUpdate = 4,
    adRsnUndoAddNew = 5,
    adRsnUndoDelete = 6,
    adRsnRequery = 7,
    adRsnResynch = 8,
    adRsnClose = 9,
    adRsnMove = 10,
    adRsnFirstChange = 11,
    adRsnMoveFirst = 12,
    adRsnMoveNext = 13,
    adRsnMovePrevious = 14,
    adRsnMoveLast = 15,
};
enum EventStatusEnum : qint32 { adStatusOK = 1, adStatusErrorsOccurred = 2, adStatusCantDeny = 3 };

class Recordset;

// One field of a recordset: always the field of the recordset's current record (it follows the moves).
// A default-made field is "nothing".
class Field {
public:
    Field() = default;
    Field(Recordset* recordset, int index) : m_rs(recordset), m_index(index) {}

    bool isNothing() const { return m_rs.isNull() || m_index < 0; }
    int index() const { return m_index; }
    QString Name() const;
    DataTypeEnum Type() const;
    // The value of the current record; raises 3021 without a current record.
    Variant Value() const;
    // Converts the value to the field's kind (raises DataErr::ErrorsOccurred when it does not convert or the
    // field cannot be written) and keeps it as a pending change of the current record.
    void setValue(const Variant& value);
    // The value as read from the database (or as last saved).
    Variant OriginalValue() const;

private:
    QPointer<Recordset> m_rs;
    int m_index = -1;
};

// The fields of a recordset, by name (letter case ignored) or number.
class FieldCollection {
public:
    explicit FieldCollection(Recordset* recordset) : m_rs(recordset) {}
    int Count() const;
    Field Item(const Variant& index) const; // raises 3265 for an unknown name or number
    Field operator[](const Variant& index) const { return Item(index); }

private:
    QPointer<Recordset> m_rs;
};

// A client-side snapshot of the rows of a query, with navigation, filter, find, sort and pending changes.
// Changes are saved with Update (lock type optimistic: at once) or UpdateBatch (batch optimistic: all pending
// changes in one transaction, or none of them). A row that someone else changed or deleted since it was read is a
// conflict, and the whole batch is rejected. Every rejected save raises the general failure and keeps the
// changes pending. Used through a shared pointer (RecordsetPtr) by everyone who holds it.
// All rows are read at Open and Requery and kept as the engine stored them (RowTable); a field value is converted to
// its kind when it is asked for, so that opening costs about what reading the rows costs.
//
// Events (direct connections, raised inside the operation that causes them):
//  - MoveComplete: after every change of the current record (moves, Find, Bookmark, AbsolutePosition).
//  - FieldChangeComplete: after a field value was set.
//  - RecordChangeComplete: adRsnFirstChange (first change of a record), adRsnAddNew, adRsnDelete, adRsnUpdate
//    (Update of the current record; UpdateBatch with the number of records saved or pError on failure),
//    adRsnUndoUpdate / adRsnUndoAddNew (CancelUpdate), adRsnUndoUpdate with the number of records (CancelBatch).
//  - RecordsetChangeComplete: adRsnRequery (Open, Requery), adRsnMove (Filter, Sort), adRsnClose (Close).
// After an AddNew, Delete, UpdateBatch or CancelBatch the rows shown may have changed: redraw them all.
class Recordset : public QObject {
    Q_OBJECT
public:
    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    // Settings used by an Open that leaves them unspecified.
    ConnectionPtr ActiveConnection() const { return m_connection; }
    void setActiveConnection(const ConnectionPtr& connection);
    CursorTypeEnum CursorType() const { return m_cursorType; }
    void setCursorType(CursorTypeEnum type);
    LockTypeEnum LockType() const { return m_lockType; }
    void setLockType(LockTypeEnum type);
    QString Source() const { return m_source; }

    // Runs the query (engine dialect, "?" for parameters) and reads all its rows. Raises DataErr::CommandError for
    // a query the engine refuses, DataErr::ObjectOpen when already open, DataErr::ObjectClosed without an open
    // connection.
    void Open(const QString& source, const ConnectionPtr& connection = nullptr,
              CursorTypeEnum cursorType = adOpenUnspecified, LockTypeEnum lockType = adLockUnspecified,
              const QList<Variant>& parameters = {});
    // Drops the rows and pending changes; the connection stays with the recordset.
    void Close();
    ObjectStateEnum State() const { return m_open ? adStateOpen : adStateClosed; }
    // Runs the query again: pending changes are dropped, filter and sort stay, the first record becomes current.
    void Requery();

    // Position. isBOF/isEOF stand for the BOF and EOF properties (EOF is taken by the C library).
    bool isBOF() const;
    bool isEOF() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();     // raises 3021 at EOF
    void MovePrevious(); // raises 3021 at BOF
    // From the current record, or from a bookmark or BookmarkEnum value; moving past either end leaves the
    // recordset at EOF or BOF.
    void Move(qint32 numRecords, const Variant& start = Variant());
    qint32 RecordCount() const;      // rows visible through the filter
    qint32 AbsolutePosition() const; // 1-based, or adPosBOF / adPosEOF
    void setAbsolutePosition(qint32 position);
    Variant Bookmark() const; // raises 3021 without a current record
    void setBookmark(const Variant& bookmark);
    EditModeEnum EditMode() const;
    RecordStatusEnum Status() const;

    // Fields.
    FieldCollection Fields() { return FieldCollection(this); }
    Field Fields(const Variant& index) { return FieldCollection(this).Item(index); }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString& name) const; // -1 when none
    QStringList fieldNames() const;
    // Value of a field of a visible row (0-based row of the view), for grids that draw every row.
    Variant valueAt(int viewRow, int field) const;
    // The visible rows as they stand, for a grid that reads them only as it draws them: the table of the rows and,
    // in `rows`, the index in it of each visible row. While someone holds the table it is never emptied (a reading
    // or Close takes a new one) and a row of it is announced by rowAboutToChange before it changes.
    std::shared_ptr<const RowTable> visibleRows(std::vector<int>& rows) const;

    // Changes.
    void AddNew();
    void Delete(AffectEnum affect = adAffectCurrent);
    void Update();
    void CancelUpdate();
    void UpdateBatch(AffectEnum affect = adAffectAll);
    void CancelBatch(AffectEnum affect = adAffectAll);
    bool hasPendingChanges() const;
    // The bookmarks of the visible records that hold a change not yet saved (new or changed), in the rows' order.
    QList<Variant> pendingBookmarks() const;

    // Filter: a criteria text ("[Name] LIKE '*smi*' OR [Stock] < 10"), or adFilterNone / "" for none. A text that
    // does not parse raises DataErr::InvalidArgument and leaves the filter as it was. The first record becomes
    // current.
    Variant Filter() const { return m_filterText.isEmpty() ? Variant(qint32(adFilterNone)) : Variant(m_filterText); }
    void setFilter(const Variant& criteria);
    // Sort: "Field [ASC|DESC], ..." with bracketed or plain names; "" for the query's own order.
    QString Sort() const { return m_sortText; }
    void setSort(const QString& sort);
    // Find: one comparison ("[UserName]='x'"). Searches from the current record (or `start`), after skipping
    // `skipRecords`; not found leaves the recordset at EOF (forward) or BOF (backward).
    void Find(const QString& criteria, qint32 skipRecords = 0, SearchDirectionEnum direction = adSearchForward,
              const Variant& start = Variant());

Q_SIGNALS:
    void MoveComplete(qint32 adReason, const platform::Error* pError, qint32* adStatus,
                      platform::Recordset* pRecordset);
    void FieldChangeComplete(qint32 cFields, const QList<qint32>& fields, const platform::Error* pError,
                             qint32* adStatus, platform::Recordset* pRecordset);
    void RecordChangeComplete(qint32 adReason, qint32 cRecords, const platform::Error* pError, qint32* adStatus,
                              platform::Recordset* pRecordset);
    void RecordsetChangeComplete(qint32 adReason, const platform::Error* pError, qint32* adStatus,
                                 platform::Recordset* pRecordset);
    // A row of the table visibleRows handed out (its address) is about to change.
    void rowAboutToChange(quintptr table, int row);

private:
    friend class Field;
    friend class FieldCollection;

    struct FieldInfo {
        QString name;       // as the query names it (its alias)
        QString baseColumn; // the table's column; empty for an expression, which cannot be set
        DataTypeEnum type = adEmpty;
    };

    // Reading the rows (Recordset.cpp).
    void load();
    sqlite3* database() const;
    QString translatedSource(sqlite3* db) const;
    std::unique_ptr<Statement> prepareRows(sqlite3* db, const QString& sql);
    void describeFields(Statement& st, int offset, bool keyed);
    void bindParameters(Statement& st) const;
    void readRows(Statement& st, int offset, bool keyed);
    // The rows shown, the position and the fields (RecordsetNavigation.cpp).
    void rebuildView(bool keepCurrent);
    void requireOpen() const;
    void ensureUpdatable() const;
    bool hasCurrent() const;     // a current record that is not deleted
    int currentRowIndex() const; // index of the current record among the rows (deleted included), -1 for none
    int positionOf(int rowIndex) const;
    void setPosition(int viewPos, qint32 reason);
    void finishEditBeforeMove();
    int resolveField(const Variant& index) const;
    Variant fieldValue(int field) const;
    Variant originalValue(int field) const;
    void setFieldValue(int field, const Variant& value);
    int startPosition(const Variant& start) const;
    // Saving (RecordsetChanges.cpp).
    void saveRows(const std::vector<int>& rowIndexes);
    void restoreDeleted(int index, RecordStatusEnum status, int at);
    // Events.
    void emitMove(qint32 reason);
    void emitRecordChange(qint32 reason, qint32 count, const Error* error = nullptr);
    void emitRecordsetChange(qint32 reason);

    ConnectionPtr m_connection;
    CursorTypeEnum m_cursorType = adOpenForwardOnly;
    LockTypeEnum m_lockType = adLockReadOnly;
    QString m_source;
    QList<Variant> m_parameters;
    bool m_open = false;
    QString m_baseTable; // the one table the rows are saved to; empty when the rows cannot be saved
    std::vector<FieldInfo> m_fields;
    std::vector<QString> m_baseColumns; // each field's baseColumn, as a save names them
    // A table of rows of its own when the one held is also held by a reader of visibleRows.
    void unshareRows();

    std::shared_ptr<RowTable> m_rows; // every row read or added, as indexes 0..n-1
    // The statements that saved rows, kept for the next save while the same query's rows are held.
    std::unique_ptr<StatementCache> m_saveStatements;
    std::vector<int> m_view;   // the rows shown (filtered, sorted), as indexes into m_rows
    int m_pos = 0;             // position in m_view; -1 is BOF, m_view.size() EOF
    int m_deletedCurrent = -1; // a row deleted while current stays current until the next move
    int m_beforeAddNew = -1;   // the row that was current when AddNew began
    int m_firstId = 1;         // the bookmark of row 0; row i has m_firstId + i
    int m_nextId = 1;          // the bookmark of the next row read or added
    QString m_filterText;
    std::shared_ptr<criteria::Node> m_filter;
    QString m_sortText;
    std::vector<std::pair<int, bool>> m_sortKeys; // field, descending
};

using RecordsetPtr = std::shared_ptr<Recordset>;

} // namespace platform
