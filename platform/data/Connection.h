#pragma once

#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

struct sqlite3;

namespace platform {

// The data layer's values under the names the system's code uses for them.
enum CursorLocationEnum : qint32 { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum : qint32 {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};
enum LockTypeEnum : qint32 {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,      // Update saves the current record at once
    adLockBatchOptimistic = 4, // changes stay pending until UpdateBatch
};
enum ObjectStateEnum : qint32 { adStateClosed = 0, adStateOpen = 1 };

// Error numbers of the data layer. Every rejected save or open is the general failure.
namespace DataErr {
constexpr long GeneralFailure = ErrNo::GeneralFailure;  // rejected save (constraint, conflict, busy, read-only) or open
constexpr long ErrorsOccurred = -2147217887;            // a value the field cannot take, or a field that cannot be set
constexpr long CommandError = -2147217900;              // a query the engine does not accept
constexpr long InvalidArgument = 3001;                  // a criteria or sort text that does not parse, a bad argument
constexpr long NoCurrentRecord = ErrNo::EitherBofOrEof; // 3021
constexpr long NotSupported = 3251;                     // updating a read-only recordset
constexpr long ItemNotFound = ErrNo::ItemNotFound;      // 3265: no field of that name or number
constexpr long ObjectClosed = 3704;                     // the recordset or connection is closed
constexpr long ObjectOpen = 3705;                       // opening what is already open
constexpr long BookmarkInvalid = 3001;
} // namespace DataErr

// The parts of a connection string: keys lower-cased, values with their quotes removed
// ("Data Source=x;Jet OLEDB:Database Password='1'" -> {"data source": "x", "jet oledb:database password": "1"}).
QMap<QString, QString> parseConnectionString(const QString& text);

// A connection to one database file (SQLite underneath). The file is the connection string's "Data Source";
// its "Jet OLEDB:Database Password" must match the password kept in the file, else the open fails. Every opener
// has its own connection; any number may share the file (busy waits up to the busy timeout). Always used through
// a shared pointer: recordsets keep their connection alive until they let go. A connection is used by one thread
// (the engine takes no lock of its own around each call).
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString ConnectionString() const { return m_connectionString; }
    void setConnectionString(const QString& text) { m_connectionString = text; }
    // Kept for the system's code; every cursor of this layer is a client-side snapshot.
    CursorLocationEnum CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(CursorLocationEnum location) { m_cursorLocation = location; }

    // Opens the file named by the connection string (the given one, else the one set). Raises the general failure
    // for a missing file, a file that is not a database, a wrong password, or a file locked by another program.
    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString());
    void Close();
    ObjectStateEnum State() const { return m_db ? adStateOpen : adStateClosed; }
    bool isReadOnly() const;

    // One transaction around several saves; nesting is not supported (the general failure). A write that fails
    // inside it (a full disk) can make the engine undo the whole transaction at once: it still counts as running
    // until RollbackTrans ends it, its commit fails, and every save tried on the connection meanwhile is refused,
    // so that no part of it is saved on its own.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;
    // Raises the general failure when a save on this connection now would land outside the transaction it belongs
    // to (see above), and error 3704 when the connection is closed.
    void requireWritable() const;

    // Runs a statement that returns no rows, in the engine's dialect (see JetSql.h); "?" marks a parameter.
    // Returns the number of rows changed. A refused change raises the general failure.
    qint64 Execute(const QString& commandText, const QList<Variant>& parameters = {});

    QString DataSource() const { return m_file; }
    sqlite3* handle() const { return m_db; }

    // How long this connection waits for a file that another connection holds, in milliseconds: the default at
    // its open, unless one was set before it (which the open then waits itself).
    int BusyTimeout() const { return m_busyTimeout < 0 ? defaultBusyTimeout() : m_busyTimeout; }
    void setBusyTimeout(int milliseconds);

    // How long a new connection waits for a file that another connection is writing, in milliseconds.
    static int defaultBusyTimeout();
    static void setDefaultBusyTimeout(int milliseconds);

    // Creates a new, empty database file protected by the password (the file must not exist yet).
    static void CreateDatabase(const QString& file, const QString& password);

private:
    bool transactionLost() const;

    QString m_connectionString;
    CursorLocationEnum m_cursorLocation = adUseServer;
    QString m_file;
    sqlite3* m_db = nullptr;
    int m_transactions = 0;
    int m_busyTimeout = -1; // the default, until the open or a setter fixes it
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A busy wait of at most `milliseconds` for the operations of one scope on a connection (its open included); the
// connection's own wait comes back at the end of the scope, also when an operation in it fails. An operator's look-up
// learns at once that another program holds the file, while the writers outside the scope still ride over a brief lock.
class BusyWaitScope {
public:
    BusyWaitScope(Connection& connection, int milliseconds);
    ~BusyWaitScope();
    BusyWaitScope(const BusyWaitScope&) = delete;
    BusyWaitScope& operator=(const BusyWaitScope&) = delete;

private:
    Connection& m_connection;
    int m_own;
};

// Raises the general failure (or `number`) with the engine's message for the last failure on `db`.
[[noreturn]] void raiseEngineError(sqlite3* db, const QString& what, long number = DataErr::GeneralFailure);

} // namespace platform
