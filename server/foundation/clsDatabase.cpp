/*
 * Serves recordsets to bound consumers by member name and runs the edits and moves made on them.
 * GetDataMember finds the name in answeredMembers, opens its query and holds the result in one of
 * three places; the edit, move, search and sort methods work on the primary one, so they act on
 * the primary member requested last. setPrimary changes that recordset together with its member
 * name and its forwarded signals, which must stay in step. Errors are traced or stepped over,
 * depending on the method, and Update also keeps the number for LastDllError.
 */
#include "server/foundation/clsDatabase.h"

#include "common/Trap.h"
#include "platform/runtime/Prompts.h"
#include "server/foundation/ProgramPaths.h"

namespace marlbeck {

using namespace platform;

namespace {

// Data Source= must stay at the end, because DatabaseConnectionString appends the file path to it.
const QString kConnectionText =
    QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Mode=Share Deny None;Extended Properties=';COUNTRY=0;CP=1252;"
                   "LANGID=0x0409';Jet OLEDB:System database='';Jet OLEDB:Registry Path='';Jet OLEDB:Database "
                   "Password='358146';Data Source=");

// Tells which of the three held recordsets an answer replaces. A pick list in the second or third
// place can so be open beside the primary member without taking its place.
enum class Group { Primary, Secondary, Third };

// One request that can be answered. Cursor and lock go to Open together with the query, so they
// decide whether the member can be edited: one with adLockReadOnly cannot.
struct Member {
    const char* name;
    QString query;
    CursorTypeEnum cursor;
    LockTypeEnum lock;
    Group group;
};

// The aliases are the names under which Fields finds the columns, so renaming one changes what
// callers must ask for. The closing space separates the list from the from clause that each member
// adds.
const QString kMemberColumns = QStringLiteral(
    "Select MemberID as [Member ID],MemberName as [Name],MemberIC as [IC No],RegisteredDate as [Registered Date],"
    "ExpiredDate as [Expired Date],MemberAddStreet as [Street],MemberAddArea as [Area],MemberAddPoscode as "
    "[Poscode],MemberAddCity as [City],MemberAddState as [State],MemberAddCountry as [Country] ");

// The answered members, in the order a request is compared with them.
const std::vector<Member>& answeredMembers()
{
    // Built at the first request and kept. The two expiry queries split the members without
    // overlap: an expiry of today still counts as active and turns expired tomorrow.
    static const std::vector<Member> members{
        {"MemberAll", kMemberColumns + QStringLiteral("from Membership Order by MemberID"), adOpenStatic,
         adLockBatchOptimistic, Group::Primary},
        // Today as the stored form of a date begins, compared with the expiry as it is stored: an expiry with or
        // without its time of day compares as its day, and the column is read as it stands, an index's order kept.
        {"MemberActive",
         kMemberColumns +
             QStringLiteral("from Membership where ExpiredDate>= Format(Now,'yyyy-mm-dd')  Order by MemberID"),
         adOpenStatic, adLockBatchOptimistic, Group::Primary},
        {"MemberExpired",
         kMemberColumns +
             QStringLiteral("from Membership where ExpiredDate< Format(Now, 'yyyy-mm-dd')  Order by MemberID"),
         adOpenStatic, adLockBatchOptimistic, Group::Primary},
        {"MajorPOS",
         QStringLiteral("Select Code,Description, SellingPrice as [Selling Price], CostPrice as [Cost Price] from POS "
                        "Order by Code"),
         adOpenForwardOnly, adLockReadOnly, Group::Primary},
        {"MinorPOS", QStringLiteral("Select Code,Description from POS Order by Code"), adOpenForwardOnly,
         adLockReadOnly, Group::Primary},
        {"Stock",
         QStringLiteral("Select Code,Description,CostPrice as [Cost Price],SellingPrice as [Selling Price],Stock,"
                        "Supplier,Department,Reminder,CreatedDate as [Created Date],UpdatedDate as [Updated Date],"
                        "ServiceType as [Service Type] from POS Order by Code"),
         adOpenStatic, adLockBatchOptimistic, Group::Primary},
        {"Supplier",
         QStringLiteral("Select Code,Name as [Supplier],Description,SupplierAddStreet as [Street],SupplierAddArea as "
                        "[Area],SupplierAddPoscode as [Poscode],SupplierAddCity as [City],SupplierAddState as [State],"
                        "SupplierAddCountry as [Country] from [POS Supplier]"),
         adOpenStatic, adLockBatchOptimistic, Group::Primary},
        {"Department", QStringLiteral("Select Code,Name as [Department],Description from [POS Department]"),
         adOpenStatic, adLockBatchOptimistic, Group::Primary},
        {"SupplierType", QStringLiteral("Select Code,Name as [Supplier] from [POS Supplier]"), adOpenForwardOnly,
         adLockReadOnly, Group::Secondary},
        {"DepartmentType", QStringLiteral("Select Code,Name as [Department] from [POS Department]"), adOpenForwardOnly,
         adLockReadOnly, Group::Third},
        {"CompanyInfo", QStringLiteral("Select * from [SETTING Info]"), adOpenForwardOnly, adLockBatchOptimistic,
         Group::Primary},
        {"SecurityLevel", QStringLiteral("Select * from [(Security Level)]"), adOpenStatic, adLockBatchOptimistic,
         Group::Primary},
        {"SecurityLevelType", QStringLiteral("Select * from [(Security Level)]"), adOpenForwardOnly, adLockReadOnly,
         Group::Secondary},
        {"Password",
         QStringLiteral("Select ID,FullName as [FullName],UserName as [UserName],Password as [Password],LevelID as "
                        "[Security Level],SecurityString as [Security String],Telephone as [Telephone],AddStreet as "
                        "[Street],AddArea as [Area],AddPoscode as [Poscode],AddCity as [City],AddState as [State],"
                        "AddCountry as [Country] From [SETTING Password]"),
         adOpenStatic, adLockBatchOptimistic, Group::Primary},
    };
    return members;
}

// This list only advertises names; GetDataMember decides by answeredMembers. A new member needs an
// entry there to be answered and one here to be listed.
const char* const kAdvertised[] = {"MemberAll",    "MemberActive",  "MemberHistory",    "MajorPOS",
                                   "MinorPOS",     "Stock",         "Supplier",         "Department",
                                   "StockOptions", "SupplierType",  "DepartmentType",   "CompanyInfo",
                                   "Password",     "SecurityLevel", "SecurityLevelType"};

[[noreturn]] void noRecordset()
{
    Error::raise(ErrNo::ObjectVariableNotSet);
}

} // namespace

// Reads the path at each call, so a clsDatabase that has to open again follows a changed path.
QString DatabaseConnectionString()
{
    return kConnectionText + DatabasePath();
}

// Returns a reference, so the sound can be replaced for the whole program; hence the double call
// DatabaseBeep()() where it is used. The default asks for the current Prompts at each beep.
std::function<void()>& DatabaseBeep()
{
    static std::function<void()> beep = [] { platform::Prompts::current().beep(); };
    return beep;
}

// A failed opening is trapped and leaves a closed connection, which GetDataMember opens again when
// an answered member is requested.
clsDatabase::clsDatabase(QObject* parent) : DataSource(parent)
{
    common::trap(QStringLiteral("clsDatabase.Class_Initialize"), [&] {
        m_connection = std::make_shared<Connection>();
        m_connection->setCursorLocation(adUseClient);
        openConnection();
    });
}

void clsDatabase::openConnection()
{
    {
        const BusyWaitScope wait(*m_connection, OperatorBusyWait);
        m_connection->Open(DatabaseConnectionString(), QString(), QString());
    }
    // Reached only after a successful opening; the test keeps a later reopening from listing the
    // names twice.
    if (DataMembers().isEmpty())
        for (const char* name : kAdvertised)
            addDataMember(QString::fromLatin1(name));
}

clsDatabase::~clsDatabase()
{
    common::trap(QStringLiteral("clsDatabase.Class_Terminate"), [&] {
        // Consumers are unbound first, while the recordsets still exist, and the connection goes
        // last because the recordsets were opened on it.
        unbindAll();
        setPrimary(nullptr, QString());
        adoSecondaryRS.reset();
        adoThirdiaryRS.reset();
        m_connection.reset(); // closes with its last holder
    });
}

// A name without an entry returns null and raises nothing. Otherwise each request opens a new
// recordset, and a failed Open also returns null, because Data is set only at the end.
RecordsetPtr clsDatabase::GetDataMember(const QString& DataMember)
{
    RecordsetPtr Data;
    common::trap(QStringLiteral("clsDatabase.Class_GetDataMember(DataMember,Data)"),
                 [&] {
                     const auto& members = answeredMembers();
                     const auto it = std::find_if(members.begin(), members.end(),
                                                  [&](const Member& m) { return DataMember == QLatin1String(m.name); });
                     if (it == members.end())
                         return;
                     if (!m_connection)
                         Error::raise(ErrNo::ObjectVariableNotSet);
                     if (m_connection->State() != adStateOpen)
                         openConnection();
                     auto recordset = std::make_shared<Recordset>();
                     // The new object replaces the held one at once; a consumer of the old one keeps it.
                     const RecordsetPtr previous = adoPrimaryRS;
                     // Copied, like the recordset above, before setPrimary overwrites it; the test
                     // below needs the old name.
                     const QString previousMember = m_primaryMember;
                     switch (it->group) {
                     case Group::Primary:
                         setPrimary(recordset, DataMember);
                         break;
                     case Group::Secondary:
                         adoSecondaryRS = recordset;
                         break;
                     case Group::Third:
                         adoThirdiaryRS = recordset;
                         break;
                     }
                     recordset->Open(it->query, m_connection, it->cursor, it->lock);
                     // Bound anew, a member keeps the search that was on it: the filter and order go with the data
                     // source.
                     if (it->group == Group::Primary && previous && previousMember == DataMember &&
                         previous->State() == adStateOpen) {
                         // Only the same member gets its search back, as another may lack the
                         // columns it names. If the order is refused, the filter is skipped too,
                         // and the recordset is still returned.
                         try {
                             if (!previous->Sort().isEmpty())
                                 recordset->setSort(previous->Sort());
                             // In ADO a filter can also be a constant or a set of bookmarks, and
                             // bookmarks belong to the old recordset, so only a text is carried
                             // over.
                             if (previous->Filter().isString())
                                 recordset->setFilter(previous->Filter());
                         } catch (const Error&) {
                         }
                     }
                     Data = recordset;
                 },
                 {DataMember});
    return Data;
}

void clsDatabase::setPrimary(const RecordsetPtr& recordset, const QString& member)
{
    // A consumer may still hold the old recordset, so its signals are cut first; otherwise its
    // changes would be reported as changes of the new one.
    if (adoPrimaryRS)
        disconnect(adoPrimaryRS.get(), nullptr, this, nullptr);
    adoPrimaryRS = recordset;
    m_primaryMember = member;
    if (!recordset)
        return;
    connect(recordset.get(), &Recordset::RecordChangeComplete, this,
            [this](qint32 reason, qint32 count, const Error* error, qint32* status, Recordset* rs) {
                Q_EMIT RecordChangeComplete(reason, count, error, status, rs);
            });
    connect(recordset.get(), &Recordset::RecordsetChangeComplete, this,
            [this](qint32 reason, const Error* error, qint32* status, Recordset* rs) {
                Q_EMIT RecordsetChangeComplete(reason, error, status, rs);
            });
}

// The reference is good only until the next setPrimary, which may release the recordset. With none
// held it raises, so callers need a trap or a try around it.
Recordset& clsDatabase::primary() const
{
    if (!adoPrimaryRS)
        noRecordset();
    return *adoPrimaryRS;
}

// Being at both ends at once is how ADO shows a recordset without records.
bool clsDatabase::primaryIsEmpty() const
{
    return primary().isBOF() && primary().isEOF();
}

qint32 clsDatabase::EditMode()
{
    qint32 result = 0;
    common::trap(QStringLiteral("clsDatabase.EditMode"), [&] { result = primary().EditMode(); });
    return result;
}

qint32 clsDatabase::AbsolutePosition()
{
    qint32 result = 0;
    common::trap(QStringLiteral("clsDatabase.AbsolutePosition"), [&] { result = primary().AbsolutePosition(); });
    return result;
}

void clsDatabase::AddNew()
{
    if (!adoPrimaryRS)
        return;
    // A new record starts alone: a change left pending on the source (typed after its entry had ended, in a window
    // closed since) is dropped here, never saved with it.
    try {
        if (adoPrimaryRS->hasPendingChanges())
            adoPrimaryRS->CancelBatch(adAffectAll);
    } catch (const std::exception&) {
    }
    // Moving fails on an empty source; the separate try lets AddNew still run there, so a first
    // record can be added.
    try {
        adoPrimaryRS->MoveLast();
    } catch (const std::exception&) {
    }
    try {
        adoPrimaryRS->AddNew();
    } catch (const std::exception&) {
    }
}

void clsDatabase::Delete()
{
    common::trap(QStringLiteral("clsDatabase.Delete"), [&] { primary().Delete(adAffectCurrent); });
}

void clsDatabase::Requery()
{
    common::trap(QStringLiteral("clsDatabase.Requery"), [&] {
        primary().Requery();
        // The consumers of the reloaded member bind anew, so bound grids show its rows.
        DataMemberChanged(m_primaryMember);
    });
}

void clsDatabase::Update()
{
    try {
        Recordset& rs = primary();
        // Sends every pending record, not only the current one.
        rs.UpdateBatch(adAffectAll);
        if (rs.EditMode() == adEditAdd)
            rs.MoveLast();
    } catch (const Error& e) {
        // Kept for LastDllError. A general failure is shown as a message and other errors go to
        // the trace; that choice needs the number, so common::trap is not used here.
        m_lastDllError = qint32(e.number());
        if (e.number() == ErrNo::GeneralFailure)
            MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
        else
            common::ErrorHandler().Trace(e, QStringLiteral("clsDatabase.Update"));
    }
}

void clsDatabase::Cancel()
{
    common::trap(QStringLiteral("clsDatabase.Cancel"), [&] {
        Recordset& rs = primary();
        if (primaryIsEmpty())
            return;
        // The cursor leaves the new record before the batch is dropped. MoveFirst steps over its
        // own errors, so CancelBatch is reached either way.
        if (rs.EditMode() == adEditAdd)
            MoveFirst();
        rs.CancelBatch(adAffectAll);
    });
}

Field clsDatabase::Fields(const Variant& Index)
{
    Field result;
    common::trap(QStringLiteral("clsDatabase.Fields(Index)"),
                 [&] {
                     // On an empty source, or after an error, the caller gets a default Field
                     // instead of an exception.
                     if (!primaryIsEmpty())
                         result = primary().Fields(Index);
                 },
                 {Index});
    return result;
}

void clsDatabase::setFields(const Variant& Index, const Variant& vData)
{
    common::trap(QStringLiteral("clsDatabase.Fields(Index,vData)"),
                 [&] {
                     if (!primaryIsEmpty())
                         primary().Fields(Index).setValue(vData);
                 },
                 {Index, vData});
}

// The value is read out first and then takes the path of the Variant overload, with its test for
// an empty source.
void clsDatabase::setFields(const Variant& Index, const Field& vData)
{
    Variant value;
    common::trap(QStringLiteral("clsDatabase.Fields(Index,vData)"), [&] { value = vData.Value(); }, {Index});
    setFields(Index, value);
}

// Without a recordset or without records nothing happens, and nothing is traced.
void clsDatabase::MoveFirst()
{
    try {
        if (adoPrimaryRS && !primaryIsEmpty())
            adoPrimaryRS->MoveFirst();
    } catch (const std::exception&) {
    }
}

void clsDatabase::MoveLast()
{
    try {
        if (adoPrimaryRS && !primaryIsEmpty())
            adoPrimaryRS->MoveLast();
    } catch (const std::exception&) {
    }
}

void clsDatabase::MoveNext()
{
    try {
        if (!adoPrimaryRS || primaryIsEmpty())
            return;
        // ADO raises an error on a move past EOF, so a cursor already there is not moved again.
        if (!adoPrimaryRS->isEOF())
            adoPrimaryRS->MoveNext();
        // With 3 records, a move from the third reaches EOF, beeps and returns to the third, so a
        // record stays current.
        if (adoPrimaryRS->isEOF()) {
            DatabaseBeep()();
            adoPrimaryRS->MoveLast();
        }
    } catch (const std::exception&) {
    }
}

void clsDatabase::MovePrevious()
{
    // Unlike in MoveNext, a missing recordset is an error here, since primary() raises inside the
    // trap.
    common::trap(QStringLiteral("clsDatabase.MovePrevious"), [&] {
        Recordset& rs = primary();
        if (primaryIsEmpty())
            return;
        if (!rs.isBOF())
            rs.MovePrevious();
        // The mirror of MoveNext: a move from the first record reaches BOF, beeps and returns to
        // the first.
        if (rs.isBOF()) {
            DatabaseBeep()();
            rs.MoveFirst();
        }
    });
}

// Neither beeps nor brings the cursor back, so a long step can leave it at BOF or EOF with no
// current record.
void clsDatabase::Move(qint32 NumRecords, const Variant& Start)
{
    try {
        if (adoPrimaryRS && !primaryIsEmpty())
            adoPrimaryRS->Move(NumRecords, Start);
    } catch (const std::exception&) {
    }
}

// The result is a Variant so that a missing recordset gives no value, which differs from a count
// of 0.
Variant clsDatabase::RecordCount()
{
    Variant result;
    common::trap(QStringLiteral("clsDatabase.RecordCount"), [&] { result = int(primary().RecordCount()); });
    return result;
}

// The return value is an empty Variant in every case; the effect shows only in the recordset.
// GetDataMember carries the filter over when the same primary member is requested again.
Variant clsDatabase::Filter(const QString& sFilterString)
{
    common::trap(QStringLiteral("clsDatabase.Filter(sFilterString)"), [&] { primary().setFilter(sFilterString); },
                 {sFilterString});
    return Variant();
}

void clsDatabase::Find(const QString& Criteria, qint32 SkipRecords, qint32 SearchDirection, const Variant& Start)
{
    common::trap(QStringLiteral("clsDatabase.Find(Criteria,SkipRecords,SearchDirection,Start)"),
                 [&] {
                     // Any direction other than adSearchBackward searches forward, so no other
                     // number reaches the recordset.
                     primary().Find(Criteria, SkipRecords,
                                    SearchDirection == adSearchBackward ? adSearchBackward : adSearchForward, Start);
                 },
                 {Criteria, int(SkipRecords), int(SearchDirection), Start});
}

void clsDatabase::setSort(const QString& SortString)
{
    common::trap(QStringLiteral("clsDatabase.Sort(SortString)"), [&] { primary().setSort(SortString); }, {SortString});
}

// Reading clears the number: after a failed Update the first call returns it and the second
// returns 0.
qint32 clsDatabase::LastDllError()
{
    qint32 result = 0;
    common::trap(QStringLiteral("clsDatabase.LastDllError"), [&] {
        result = m_lastDllError;
        m_lastDllError = 0;
    });
    return result;
}

} // namespace marlbeck
