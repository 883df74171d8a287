#pragma once

#include "platform/data/DataSource.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <functional>

namespace marlbeck {

// The connection string of every opener of the server's database: the fixed text followed by DatabasePath.
QString DatabaseConnectionString();

// How long an operator's request (a window's data, a product look-up) waits for a database that another program
// holds before the window says so, in milliseconds. A write of this program or another holds the file for far less;
// the writers keep their connection's own, longer wait.
constexpr int OperatorBusyWait = 250;

// The beep of a move past either end of a data window's records (tests count it instead).
std::function<void()>& DatabaseBeep();

// The server's bindable data source over Corda.mdb: each data window keeps its own instance (CoreCLS), binds its
// grids and fields to it by data-member name, and navigates, filters, searches, sorts and saves through it. Each
// instance has its own connection; the operations act on the recordset of the last editable member answered. A
// connection that could not be opened (the database held by another program) is opened again at the next request.
class clsDatabase : public platform::DataSource {
    Q_OBJECT
public:
    explicit clsDatabase(QObject* parent = nullptr); // Class_Initialize
    ~clsDatabase() override;                         // Class_Terminate

    qint32 EditMode();
    qint32 AbsolutePosition();
    void AddNew();
    void Delete();
    void Requery();
    // Saves every pending change in one batch, or none of them: a rejected save (constraint, conflict, busy,
    // read-only) shows "Can not update database ! " and keeps its number for LastDllError.
    void Update();
    void Cancel();
    // The field of the current record; nothing when the recordset holds no records.
    platform::Field Fields(const platform::Variant& Index);
    void setFields(const platform::Variant& Index, const platform::Variant& vData);
    void setFields(const platform::Variant& Index, const platform::Field& vData);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(qint32 NumRecords, const platform::Variant& Start = platform::Variant());
    platform::Variant RecordCount();
    platform::Variant Filter(const QString& sFilterString);
    void Find(const QString& Criteria, qint32 SkipRecords = 0, qint32 SearchDirection = platform::adSearchForward,
              const platform::Variant& Start = platform::Variant());
    void setSort(const QString& SortString);
    // The number of the last failed Update; reading it resets it to 0.
    qint32 LastDllError();

    // The connection of this source: writes that must be saved in one transaction with its pending changes go here.
    platform::ConnectionPtr connection() const { return m_connection; }

    // The recordset the operations act on (nullptr before the first editable member was asked for).
    platform::RecordsetPtr primaryRecordset() const { return adoPrimaryRS; }

Q_SIGNALS:
    void RecordChangeComplete(qint32 adReason, qint32 cRecords, const platform::Error* pError, qint32* adStatus,
                              platform::Recordset* pRecordset);
    void RecordsetChangeComplete(qint32 adReason, const platform::Error* pError, qint32* adStatus,
                                 platform::Recordset* pRecordset);

protected:
    // Class_GetDataMember: a freshly opened recordset of the member's query, or nothing for another name.
    platform::RecordsetPtr GetDataMember(const QString& DataMember) override;

private:
    // Opens the connection, waiting only briefly for a database held by another program, and registers the data
    // members once it is open.
    void openConnection();
    void setPrimary(const platform::RecordsetPtr& recordset, const QString& member);
    platform::Recordset& primary() const;
    bool primaryIsEmpty() const;

    platform::ConnectionPtr m_connection;
    platform::RecordsetPtr adoPrimaryRS;
    platform::RecordsetPtr adoSecondaryRS;
    platform::RecordsetPtr adoThirdiaryRS;
    QString m_primaryMember;
    qint32 m_lastDllError = 0;
};

} // namespace marlbeck
