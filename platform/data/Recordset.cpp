#include "platform/data/Recordset.h"

#include "platform/data/Criteria.h"
#include "platform/data/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace platform {

namespace {

[[noreturn]] void raise(long number, const QString& description = QString())
{
    Error::raise(number, QStringLiteral("Recordset"),
                 description.isEmpty() ? Error::standardDescription(number) : description);
}

QString bracket(const QString& name)
{
    return u'[' + name + u']';
}

// One prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : m_db(db)
    {
        const QByteArray utf8 = sql.toUtf8();
        m_rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_st, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK && m_st; }
    sqlite3_stmt* get() const { return m_st; }
    int step()
    {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            raiseEngineError(m_db, QString());
        return rc;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    int m_rc = SQLITE_ERROR;
};

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseEngineError(db, QString());
}

// A parameter value in the form the engine stores for a column of the type.
void bindForType(sqlite3_stmt* st, int index, const Variant& v, DataTypeEnum type)
{
    if (v.isNull() || v.isEmpty()) {
        sqlite3_bind_null(st, index);
        return;
    }
    auto text = [&](const QString& s) {
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    switch (type) {
    case adCurrency:
        sqlite3_bind_int64(st, index, v.toCurrency().raw());
        return;
    case adDate:
        text(jet::dateToStorage(v.toDate()));
        return;
    case adBoolean:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case adSmallInt:
    case adInteger:
        sqlite3_bind_int64(st, index, v.toLong());
        return;
    case adDouble:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case adVarWChar:
        text(v.toString());
        return;
    case adEmpty:
        break;
    }
    switch (v.type()) {
    case Variant::Type::Boolean:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        break;
    case Variant::Type::Integer:
    case Variant::Type::Long:
        sqlite3_bind_int64(st, index, v.toLong());
        break;
    case Variant::Type::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case Variant::Type::Currency:
        sqlite3_bind_int64(st, index, v.toCurrency().raw());
        break;
    case Variant::Type::Date:
        text(jet::dateToStorage(v.toDate()));
        break;
    default:
        text(v.toString());
        break;
    }
}

// Whether two values are the same value of the same kind (what makes a field changed).
bool sameValue(const Variant& a, const Variant& b)
{
    if (a.type() != b.type())
        return (a.isNull() || a.isEmpty()) && (b.isNull() || b.isEmpty());
    if (a.isNull() || a.isEmpty())
        return true;
    if (a.isString())
        return a.toString() == b.toString();
    return a == b;
}

// The query with the table's row number as an extra first column, so that its rows can be saved back.
QString withRowid(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    if (sql.mid(i, 6).compare(QStringLiteral("SELECT"), Qt::CaseInsensitive) != 0 ||
        (i + 6 < sql.size() && !sql[i + 6].isSpace()))
        return QString();
    int j = i + 6;
    while (j < sql.size() && sql[j].isSpace())
        ++j;
    if (sql.mid(j, 8).compare(QStringLiteral("DISTINCT"), Qt::CaseInsensitive) == 0)
        return QString();
    return sql.left(i + 6) + QStringLiteral(" _ROWID_ AS [__rowid__],") + sql.mid(i + 6);
}

} // namespace

// ---- Field ---------------------------------------------------------------------------------------------------

QString Field::Name() const
{
    if (isNothing())
        raise(ErrNo::ObjectVariableNotSet);
    return m_rs->m_fields[size_t(m_index)].name;
}

DataTypeEnum Field::Type() const
{
    if (isNothing())
        raise(ErrNo::ObjectVariableNotSet);
    return m_rs->m_fields[size_t(m_index)].type;
}

Variant Field::Value() const
{
    if (isNothing())
        raise(ErrNo::ObjectVariableNotSet);
    return m_rs->fieldValue(m_index);
}

void Field::setValue(const Variant& value)
{
    if (isNothing())
        raise(ErrNo::ObjectVariableNotSet);
    m_rs->setFieldValue(m_index, value);
}

Variant Field::OriginalValue() const
{
    if (isNothing())
        raise(ErrNo::ObjectVariableNotSet);
    return m_rs->originalValue(m_index);
}

int FieldCollection::Count() const
{
    return m_rs ? m_rs->fieldCount() : 0;
}

Field FieldCollection::Item(const Variant& index) const
{
    if (!m_rs)
        raise(ErrNo::ObjectVariableNotSet);
    return Field(m_rs.data(), m_rs->resolveField(index));
}

// ---- Recordset: opening ------------------------------------------------------------------------------------

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() = default;

void Recordset::setActiveConnection(const ConnectionPtr& connection)
{
    if (m_open)
        raise(DataErr::ObjectOpen);
    m_connection = connection;
}

void Recordset::setCursorType(CursorTypeEnum type)
{
    if (m_open)
        raise(DataErr::ObjectOpen);
    m_cursorType = type;
}

void Recordset::setLockType(LockTypeEnum type)
{
    if (m_open)
        raise(DataErr::ObjectOpen);
    m_lockType = type;
}

void Recordset::Open(const QString& source, const ConnectionPtr& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, const QList<Variant>& parameters)
{
    if (m_open)
        raise(DataErr::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    if (connection)
        m_connection = connection;
    if (!m_connection || m_connection->State() != adStateOpen)
        raise(DataErr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (cursorType != adOpenUnspecified)
        m_cursorType = cursorType;
    if (lockType != adLockUnspecified)
        m_lockType = lockType;
    m_source = source;
    m_parameters = parameters;
    m_filterText.clear();
    m_filter.reset();
    m_sortText.clear();
    m_sortKeys.clear();
    load();
    m_open = true;
    rebuildView(false);
    emitRecordsetChange(adRsnRequery);
}

void Recordset::load()
{
    sqlite3* db = m_connection ? m_connection->handle() : nullptr;
    if (!db)
        raise(DataErr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));

    std::map<QString, std::map<QString, QString>> declared; // table -> column (lower case) -> declared type
    auto lookup = [&](const QStringList& tables, const QString& column) -> QString {
        for (const QString& table : tables) {
            auto it = declared.find(table);
            if (it == declared.end()) {
                std::map<QString, QString> columns;
                Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(bracket(table)));
                if (info.ok())
                    while (sqlite3_step(info.get()) == SQLITE_ROW)
                        columns[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)))
                                    .toLower()] =
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)));
                it = declared.emplace(table, std::move(columns)).first;
            }
            const auto c = it->second.find(column.toLower());
            if (c != it->second.end())
                return c->second;
        }
        return QString();
    };
    const QString sql = jet::translate(m_source, lookup);

    auto plain = std::make_unique<Statement>(db, sql);
    if (!plain->ok())
        raiseEngineError(db, QString(), DataErr::CommandError);
    const int n = sqlite3_column_count(plain->get());

    // The rows can be saved when every column that comes from a table comes from the same one.
    QString table;
    bool oneTable = n > 0;
    for (int c = 0; c < n && oneTable; ++c) {
        const char* t = sqlite3_column_table_name(plain->get(), c);
        if (!t)
            continue;
        const QString name = QString::fromUtf8(t);
        if (table.isEmpty())
            table = name;
        else if (name != table)
            oneTable = false;
    }
    std::unique_ptr<Statement> keyed;
    if (oneTable && !table.isEmpty() && m_lockType != adLockReadOnly) {
        const QString rowidSql = withRowid(sql);
        if (!rowidSql.isEmpty()) {
            keyed = std::make_unique<Statement>(db, rowidSql);
            if (!keyed->ok() || sqlite3_column_count(keyed->get()) != n + 1 ||
                !sqlite3_column_table_name(keyed->get(), 0) ||
                QString::fromUtf8(sqlite3_column_table_name(keyed->get(), 0)) != table)
                keyed.reset();
        }
    }
    m_baseTable = keyed ? table : QString();
    Statement& st = keyed ? *keyed : *plain;
    const int offset = keyed ? 1 : 0;

    m_fields.clear();
    for (int c = 0; c < n; ++c) {
        sqlite3_stmt* s = st.get();
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(s, c + offset));
        const char* decl = sqlite3_column_decltype(s, c + offset);
        f.type = decl ? jet::typeFromDeclared(QString::fromUtf8(decl)) : adEmpty;
        const char* origin = sqlite3_column_origin_name(s, c + offset);
        if (keyed && origin)
            f.baseColumn = QString::fromUtf8(origin);
        m_fields.push_back(f);
    }

    const int count = sqlite3_bind_parameter_count(st.get());
    for (int p = 1; p <= count; ++p)
        bindForType(st.get(), p, p - 1 < m_parameters.size() ? m_parameters[p - 1] : Variant::null(), adEmpty);

    m_rows.clear();
    m_view.clear();
    m_pos = 0;
    m_deletedCurrent = -1;
    m_beforeAddNew = -1;
    while (st.step() == SQLITE_ROW) {
        Row row;
        row.id = m_nextId++;
        row.rowid = keyed ? sqlite3_column_int64(st.get(), 0) : 0;
        row.values.reserve(size_t(n));
        row.raw.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            sqlite3_stmt* s = st.get();
            Raw raw;
            raw.storage = sqlite3_column_type(s, c + offset);
            raw.i = sqlite3_column_int64(s, c + offset);
            raw.d = sqlite3_column_double(s, c + offset);
            if (raw.storage == SQLITE_TEXT || raw.storage == SQLITE_BLOB)
                raw.text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(s, c + offset)),
                                      sqlite3_column_bytes(s, c + offset));
            row.values.push_back(
                jet::fromStored(raw.storage, raw.i, raw.d, QString::fromUtf8(raw.text), m_fields[size_t(c)].type));
            row.raw.push_back(std::move(raw));
        }
        row.saved = row.values;
        m_rows.push_back(std::move(row));
    }
}

void Recordset::Close()
{
    if (!m_open)
        raise(DataErr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    m_open = false;
    m_rows.clear();
    m_view.clear();
    m_fields.clear();
    m_pos = 0;
    m_deletedCurrent = -1;
    m_filter.reset();
    m_filterText.clear();
    m_sortKeys.clear();
    m_sortText.clear();
    emitRecordsetChange(adRsnClose);
}

void Recordset::Requery()
{
    requireOpen();
    load();
    rebuildView(false);
    emitRecordsetChange(adRsnRequery);
    emitMove(adRsnRequery);
}

void Recordset::requireOpen() const
{
    if (!m_open)
        raise(DataErr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

void Recordset::ensureUpdatable() const
{
    requireOpen();
    if (m_lockType == adLockReadOnly || m_baseTable.isEmpty())
        raise(DataErr::NotSupported, QStringLiteral("Current Recordset does not support updating. This may be a "
                                                    "limitation of the provider, or of the selected locktype."));
}

// ---- the rows shown and the position -----------------------------------------------------------------------

void Recordset::rebuildView(bool keepCurrent)
{
    const int keep = keepCurrent && hasCurrent() ? currentRowIndex() : -1;
    m_view.clear();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Row& r = m_rows[size_t(i)];
        if (r.hidden || r.status == adRecDeleted)
            continue;
        if (m_filter && !criteria::matches(*m_filter, [&](int f) { return r.values[size_t(f)]; }))
            continue;
        m_view.push_back(i);
    }
    if (!m_sortKeys.empty()) {
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (const auto& [field, descending] : m_sortKeys) {
                const int c = criteria::compareValues(m_rows[size_t(a)].values[size_t(field)],
                                                      m_rows[size_t(b)].values[size_t(field)]);
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    m_deletedCurrent = -1;
    const int at = keep >= 0 ? positionOf(keep) : -1;
    m_pos = at >= 0 ? at : 0;
}

int Recordset::positionOf(int rowIndex) const
{
    const auto it = std::find(m_view.begin(), m_view.end(), rowIndex);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

bool Recordset::hasCurrent() const
{
    return m_open && m_deletedCurrent < 0 && m_pos >= 0 && m_pos < int(m_view.size());
}

int Recordset::currentRowIndex() const
{
    if (!m_open)
        return -1;
    if (m_deletedCurrent >= 0)
        return m_deletedCurrent;
    return m_pos >= 0 && m_pos < int(m_view.size()) ? m_view[size_t(m_pos)] : -1;
}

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

void Recordset::setPosition(int viewPos, qint32 reason)
{
    m_deletedCurrent = -1;
    m_pos = std::clamp(viewPos, -1, int(m_view.size()));
    emitMove(reason);
}

void Recordset::finishEditBeforeMove()
{
    if (hasCurrent() && m_rows[size_t(currentRowIndex())].editing)
        Update();
}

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
    if (isEOF())
        raise(DataErr::NoCurrentRecord);
    setPosition(m_pos + 1, adRsnMoveNext);
}

void Recordset::MovePrevious()
{
    requireOpen();
    finishEditBeforeMove();
    if (m_deletedCurrent >= 0) {
        setPosition(m_pos - 1, adRsnMovePrevious);
        return;
    }
    if (isBOF())
        raise(DataErr::NoCurrentRecord);
    setPosition(m_pos - 1, adRsnMovePrevious);
}

int Recordset::startPosition(const Variant& start) const
{
    if (start.isEmpty() || start.isNull())
        return m_pos;
    if (start.type() == Variant::Type::Long || start.type() == Variant::Type::Integer) {
        switch (start.toLong()) {
        case adBookmarkCurrent:
            return m_pos;
        case adBookmarkFirst:
            return 0;
        case adBookmarkLast:
            return int(m_view.size()) - 1;
        default:
            raise(DataErr::InvalidArgument);
        }
    }
    for (int p = 0; p < int(m_view.size()); ++p)
        if (m_rows[size_t(m_view[size_t(p)])].id == int(start.toDouble()))
            return p;
    raise(DataErr::BookmarkInvalid, QStringLiteral("The bookmark is not valid."));
}

void Recordset::Move(qint32 numRecords, const Variant& start)
{
    requireOpen();
    finishEditBeforeMove();
    int base = startPosition(start);
    if (start.isEmpty() && m_deletedCurrent >= 0 && numRecords > 0)
        --base; // counted from the deleted row's place
    else if (start.isEmpty() &&
             ((isEOF() && numRecords > 0) || (isBOF() && numRecords < 0) || (!hasCurrent() && numRecords == 0)))
        raise(DataErr::NoCurrentRecord);
    setPosition(base + numRecords, adRsnMove);
}

qint32 Recordset::RecordCount() const
{
    requireOpen();
    return qint32(m_view.size());
}

qint32 Recordset::AbsolutePosition() const
{
    requireOpen();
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
    if (position < 1 || position > int(m_view.size()))
        raise(DataErr::InvalidArgument);
    finishEditBeforeMove();
    setPosition(position - 1, adRsnMove);
}

Variant Recordset::Bookmark() const
{
    requireOpen();
    const int row = currentRowIndex();
    if (row < 0)
        raise(DataErr::NoCurrentRecord);
    return double(m_rows[size_t(row)].id);
}

void Recordset::setBookmark(const Variant& bookmark)
{
    requireOpen();
    if (!bookmark.isNumber() || bookmark.type() != Variant::Type::Double)
        raise(DataErr::BookmarkInvalid, QStringLiteral("The bookmark is not valid."));
    const int at = startPosition(bookmark);
    finishEditBeforeMove();
    setPosition(at, adRsnMove);
}

EditModeEnum Recordset::EditMode() const
{
    requireOpen();
    if (m_deletedCurrent >= 0)
        return adEditDelete;
    if (!hasCurrent())
        return adEditNone;
    const Row& r = m_rows[size_t(currentRowIndex())];
    if (!r.editing)
        return adEditNone;
    return r.adding ? adEditAdd : adEditInProgress;
}

RecordStatusEnum Recordset::Status() const
{
    requireOpen();
    const int row = currentRowIndex();
    if (row < 0)
        raise(DataErr::NoCurrentRecord);
    return m_rows[size_t(row)].status;
}

// ---- fields ------------------------------------------------------------------------------------------------

int Recordset::fieldIndex(const QString& name) const
{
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

int Recordset::resolveField(const Variant& index) const
{
    requireOpen();
    if (index.isNumber()) {
        const double d = index.toDouble();
        if (d >= 0 && d < double(m_fields.size()) && d == double(int(d)))
            return int(d);
    } else if (index.isString()) {
        const int i = fieldIndex(index.toString());
        if (i >= 0)
            return i;
    }
    raise(DataErr::ItemNotFound);
}

Variant Recordset::valueAt(int viewRow, int field) const
{
    requireOpen();
    if (viewRow < 0 || viewRow >= int(m_view.size()) || field < 0 || field >= int(m_fields.size()))
        raise(ErrNo::SubscriptOutOfRange);
    return m_rows[size_t(m_view[size_t(viewRow)])].values[size_t(field)];
}

Variant Recordset::fieldValue(int field) const
{
    requireOpen();
    if (!hasCurrent())
        raise(DataErr::NoCurrentRecord);
    return m_rows[size_t(currentRowIndex())].values[size_t(field)];
}

Variant Recordset::originalValue(int field) const
{
    requireOpen();
    if (currentRowIndex() < 0)
        raise(DataErr::NoCurrentRecord);
    return m_rows[size_t(currentRowIndex())].saved[size_t(field)];
}

void Recordset::setFieldValue(int field, const Variant& value)
{
    ensureUpdatable();
    if (!hasCurrent())
        raise(DataErr::NoCurrentRecord);
    const FieldInfo& info = m_fields[size_t(field)];
    if (info.baseColumn.isEmpty())
        raise(DataErr::ErrorsOccurred, QStringLiteral("Field '%1' cannot be updated.").arg(info.name));
    const Variant converted = jet::coerce(value, info.type);
    Row& r = m_rows[size_t(currentRowIndex())];
    bool first = false;
    if (!r.editing) {
        r.beforeEdit = r.values;
        r.statusBeforeEdit = r.status;
        r.editing = true;
        r.adding = false;
        if (r.status == adRecUnmodified)
            r.status = adRecModified;
        first = true;
    }
    r.values[size_t(field)] = converted;
    if (first)
        emitRecordChange(adRsnFirstChange, 1);
    qint32 status = adStatusOK;
    Q_EMIT FieldChangeComplete(1, QList<qint32>{field}, nullptr, &status, this);
}

// ---- changes -----------------------------------------------------------------------------------------------

bool Recordset::hasPendingChanges() const
{
    for (const Row& r : m_rows)
        if (!r.hidden && r.status != adRecUnmodified)
            return true;
    return false;
}

void Recordset::AddNew()
{
    ensureUpdatable();
    finishEditBeforeMove();
    m_beforeAddNew = hasCurrent() ? currentRowIndex() : -1;
    Row row;
    row.id = m_nextId++;
    row.values.assign(m_fields.size(), Variant::null());
    row.saved = row.values;
    row.raw.assign(m_fields.size(), Raw{});
    row.status = adRecNew;
    row.statusBeforeEdit = adRecNew;
    row.editing = true;
    row.adding = true;
    m_rows.push_back(std::move(row));
    m_view.push_back(int(m_rows.size()) - 1);
    m_deletedCurrent = -1;
    m_pos = int(m_view.size()) - 1;
    emitRecordChange(adRsnAddNew, 1);
    emitMove(adRsnMove);
}

void Recordset::Update()
{
    requireOpen();
    if (!hasCurrent())
        return;
    const int index = currentRowIndex();
    Row& r = m_rows[size_t(index)];
    if (!r.editing)
        return;
    if (m_lockType != adLockBatchOptimistic) {
        try {
            saveRows({index});
        } catch (const Error& e) {
            emitRecordChange(adRsnUpdate, 0, &e);
            throw;
        }
    }
    Row& saved = m_rows[size_t(index)];
    saved.editing = false;
    saved.adding = false;
    emitRecordChange(adRsnUpdate, 1);
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (!hasCurrent())
        return;
    const int index = currentRowIndex();
    Row& r = m_rows[size_t(index)];
    if (!r.editing)
        return;
    if (r.adding) {
        r.hidden = true;
        r.editing = r.adding = false;
        m_view.erase(m_view.begin() + m_pos);
        const int back = m_beforeAddNew >= 0 ? positionOf(m_beforeAddNew) : -1;
        m_pos = back >= 0 ? back : (m_view.empty() ? 0 : int(m_view.size()) - 1);
        emitRecordChange(adRsnUndoAddNew, 1);
        emitMove(adRsnMove);
        return;
    }
    r.values = r.beforeEdit;
    r.status = r.statusBeforeEdit;
    r.editing = false;
    emitRecordChange(adRsnUndoUpdate, 1);
}

void Recordset::Delete(AffectEnum)
{
    ensureUpdatable();
    if (!hasCurrent())
        raise(DataErr::NoCurrentRecord);
    const int index = currentRowIndex();
    Row& r = m_rows[size_t(index)];
    const RecordStatusEnum before = r.status;
    const bool unsaved = r.status == adRecNew;
    if (r.editing && !unsaved)
        r.values = r.beforeEdit; // an edit that is deleted is not saved
    r.editing = r.adding = false;
    if (unsaved)
        r.hidden = true;
    else
        r.status = adRecDeleted;
    const int at = m_pos;
    m_view.erase(m_view.begin() + at);
    m_deletedCurrent = index;
    if (!unsaved && m_lockType != adLockBatchOptimistic) {
        try {
            saveRows({index});
        } catch (const Error& e) {
            m_rows[size_t(index)].status = before;
            m_view.insert(m_view.begin() + at, index);
            m_deletedCurrent = -1;
            m_pos = at;
            emitRecordChange(adRsnDelete, 0, &e);
            throw;
        }
    }
    emitRecordChange(adRsnDelete, 1);
}

void Recordset::UpdateBatch(AffectEnum affect)
{
    requireOpen();
    const int current = currentRowIndex();
    bool wasEditing = false, wasAdding = false;
    if (hasCurrent() && m_rows[size_t(current)].editing) {
        wasEditing = true;
        wasAdding = m_rows[size_t(current)].adding;
        m_rows[size_t(current)].editing = m_rows[size_t(current)].adding = false; // the implicit Update
    }
    std::vector<int> pending;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Row& r = m_rows[size_t(i)];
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
            m_rows[size_t(current)].editing = true;
            m_rows[size_t(current)].adding = wasAdding;
        }
        emitRecordChange(adRsnUpdate, 0, &e);
        throw;
    }
    emitRecordChange(adRsnUpdate, qint32(pending.size()));
}

void Recordset::CancelBatch(AffectEnum affect)
{
    requireOpen();
    const int current = currentRowIndex();
    qint32 count = 0;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        Row& r = m_rows[size_t(i)];
        if (affect == adAffectCurrent && i != current)
            continue;
        if (r.hidden)
            continue;
        if (r.status == adRecNew) {
            r.hidden = true;
            ++count;
        } else if (r.status != adRecUnmodified || r.editing) {
            r.values = r.saved;
            r.status = adRecUnmodified;
            ++count;
        }
        r.editing = r.adding = false;
    }
    const bool keep = current >= 0 && !m_rows[size_t(current)].hidden;
    if (m_deletedCurrent >= 0)
        m_deletedCurrent = -1;
    // Rebuild the rows shown: restored rows come back in their places.
    rebuildView(false);
    const int at = keep ? positionOf(current) : -1;
    m_pos = at >= 0 ? at : 0;
    emitRecordChange(adRsnUndoUpdate, count);
    emitMove(adRsnMove);
}

void Recordset::saveRows(const std::vector<int>& rowIndexes)
{
    ensureUpdatable();
    sqlite3* db = m_connection ? m_connection->handle() : nullptr;
    if (!db)
        raise(DataErr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));

    struct Outcome {
        int row;
        qint64 rowid = 0;
        bool removed = false;
        std::vector<Raw> raw;
        std::vector<Variant> values;
    };
    std::vector<Outcome> outcomes;
    const QString table = bracket(m_baseTable);

    // The stored row again, as the engine holds it after the save (numbers it gave, defaults).
    auto reread = [&](const Row& row, qint64 rowid, Outcome& out) {
        QStringList cols;
        for (const auto& f : m_fields)
            cols << (f.baseColumn.isEmpty() ? QStringLiteral("NULL") : bracket(f.baseColumn));
        Statement st(db, QStringLiteral("SELECT %1 FROM %2 WHERE _ROWID_ = ?").arg(cols.join(u','), table));
        if (!st.ok())
            raiseEngineError(db, QString());
        sqlite3_bind_int64(st.get(), 1, rowid);
        out.raw = row.raw;
        out.values = row.values;
        if (st.step() != SQLITE_ROW)
            return;
        for (int c = 0; c < int(m_fields.size()); ++c) {
            if (m_fields[size_t(c)].baseColumn.isEmpty())
                continue;
            Raw raw;
            raw.storage = sqlite3_column_type(st.get(), c);
            raw.i = sqlite3_column_int64(st.get(), c);
            raw.d = sqlite3_column_double(st.get(), c);
            if (raw.storage == SQLITE_TEXT || raw.storage == SQLITE_BLOB)
                raw.text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st.get(), c)),
                                      sqlite3_column_bytes(st.get(), c));
            out.values[size_t(c)] =
                jet::fromStored(raw.storage, raw.i, raw.d, QString::fromUtf8(raw.text), m_fields[size_t(c)].type);
            out.raw[size_t(c)] = std::move(raw);
        }
    };
    // "AND col IS original ..." for every column read from the table: the row must be as it was read.
    auto unchangedSince = [&](const Row& row, QList<std::function<void(sqlite3_stmt*, int)>>& binders) {
        QString where = QStringLiteral("_ROWID_ = ?");
        binders << [rowid = row.rowid](sqlite3_stmt* st, int i) { sqlite3_bind_int64(st, i, rowid); };
        for (int c = 0; c < int(m_fields.size()); ++c) {
            if (m_fields[size_t(c)].baseColumn.isEmpty())
                continue;
            where += QStringLiteral(" AND %1 IS ? COLLATE BINARY").arg(bracket(m_fields[size_t(c)].baseColumn));
            const Raw raw = row.raw[size_t(c)];
            binders << [raw](sqlite3_stmt* st, int i) {
                switch (raw.storage) {
                case SQLITE_INTEGER:
                    sqlite3_bind_int64(st, i, raw.i);
                    break;
                case SQLITE_FLOAT:
                    sqlite3_bind_double(st, i, raw.d);
                    break;
                case SQLITE_TEXT:
                    sqlite3_bind_text(st, i, raw.text.constData(), int(raw.text.size()), SQLITE_TRANSIENT);
                    break;
                case SQLITE_BLOB:
                    sqlite3_bind_blob(st, i, raw.text.constData(), int(raw.text.size()), SQLITE_TRANSIENT);
                    break;
                default:
                    sqlite3_bind_null(st, i);
                    break;
                }
            };
        }
        return where;
    };
    auto conflict = [] {
        Error::raise(DataErr::GeneralFailure, QStringLiteral("Database engine"),
                     QStringLiteral("Row cannot be located for updating. Some values may have been changed since it "
                                    "was last read."));
    };

    const bool outer = sqlite3_get_autocommit(db) != 0;
    try {
        exec(db, outer ? "BEGIN IMMEDIATE" : "SAVEPOINT recordset_batch");
    } catch (const Error& e) {
        Error::raise(DataErr::GeneralFailure, e.source(), e.description());
    }
    try {
        for (int index : rowIndexes) {
            const Row& row = m_rows[size_t(index)];
            Outcome out;
            out.row = index;
            if (row.status == adRecNew) {
                QStringList cols, marks;
                std::vector<int> set;
                for (int c = 0; c < int(m_fields.size()); ++c) {
                    if (m_fields[size_t(c)].baseColumn.isEmpty() || row.values[size_t(c)].isNull())
                        continue;
                    cols << bracket(m_fields[size_t(c)].baseColumn);
                    marks << QStringLiteral("?");
                    set.push_back(c);
                }
                const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                         .arg(table, cols.join(u','), marks.join(u','));
                Statement st(db, sql);
                if (!st.ok())
                    raiseEngineError(db, QString());
                for (int k = 0; k < int(set.size()); ++k)
                    bindForType(st.get(), k + 1, row.values[size_t(set[size_t(k)])],
                                m_fields[size_t(set[size_t(k)])].type);
                st.step();
                out.rowid = sqlite3_last_insert_rowid(db);
                reread(row, out.rowid, out);
            } else if (row.status == adRecModified) {
                QStringList sets;
                std::vector<int> changed;
                for (int c = 0; c < int(m_fields.size()); ++c) {
                    if (m_fields[size_t(c)].baseColumn.isEmpty() ||
                        sameValue(row.values[size_t(c)], row.saved[size_t(c)]))
                        continue;
                    sets << bracket(m_fields[size_t(c)].baseColumn) + QStringLiteral(" = ?");
                    changed.push_back(c);
                }
                out.rowid = row.rowid;
                if (!changed.empty()) {
                    QList<std::function<void(sqlite3_stmt*, int)>> binders;
                    const QString where = unchangedSince(row, binders);
                    Statement st(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(u','), where));
                    if (!st.ok())
                        raiseEngineError(db, QString());
                    int p = 1;
                    for (int c : changed)
                        bindForType(st.get(), p++, row.values[size_t(c)], m_fields[size_t(c)].type);
                    for (const auto& bind : binders)
                        bind(st.get(), p++);
                    st.step();
                    if (sqlite3_changes(db) == 0)
                        conflict();
                    reread(row, row.rowid, out);
                } else {
                    out.raw = row.raw;
                    out.values = row.values;
                }
            } else if (row.status == adRecDeleted) {
                QList<std::function<void(sqlite3_stmt*, int)>> binders;
                const QString where = unchangedSince(row, binders);
                Statement st(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where));
                if (!st.ok())
                    raiseEngineError(db, QString());
                int p = 1;
                for (const auto& bind : binders)
                    bind(st.get(), p++);
                st.step();
                if (sqlite3_changes(db) == 0)
                    conflict();
                out.removed = true;
            } else {
                continue;
            }
            outcomes.push_back(std::move(out));
        }
        exec(db, outer ? "COMMIT" : "RELEASE recordset_batch");
    } catch (const Error& e) {
        if (outer)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        else
            sqlite3_exec(db, "ROLLBACK TO recordset_batch; RELEASE recordset_batch", nullptr, nullptr, nullptr);
        // Every refusal of a save is the general failure; the engine's words tell which.
        Error::raise(DataErr::GeneralFailure, e.source(), e.description());
    }

    for (Outcome& out : outcomes) {
        Row& row = m_rows[size_t(out.row)];
        if (out.removed) {
            row.hidden = true;
            continue;
        }
        row.rowid = out.rowid;
        row.raw = std::move(out.raw);
        row.values = std::move(out.values);
        row.saved = row.values;
        row.status = adRecUnmodified;
        row.editing = row.adding = false;
    }
}

// ---- filter, sort, find ------------------------------------------------------------------------------------

void Recordset::setFilter(const Variant& criteria)
{
    requireOpen();
    QString text;
    if (criteria.isString())
        text = criteria.toString();
    else if (!(criteria.isEmpty() || (criteria.isNumber() && criteria.toLong() == adFilterNone)))
        raise(DataErr::InvalidArgument);
    std::shared_ptr<criteria::Node> parsed;
    if (!text.trimmed().isEmpty()) {
        const criteria::FieldLookup lookup{[this](const QString& n) { return fieldIndex(n); },
                                           [this](int f) { return m_fields[size_t(f)].type; }};
        parsed = criteria::parse(text, lookup); // raises: nothing changes
    }
    finishEditBeforeMove();
    m_filter = std::move(parsed);
    m_filterText = m_filter ? text : QString();
    rebuildView(false);
    emitRecordsetChange(adRsnMove);
    emitMove(adRsnMove);
}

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

void Recordset::Find(const QString& text, qint32 skipRecords, SearchDirectionEnum direction, const Variant& start)
{
    requireOpen();
    const criteria::FieldLookup lookup{[this](const QString& n) { return fieldIndex(n); },
                                       [this](int f) { return m_fields[size_t(f)].type; }};
    const auto node = criteria::parse(text, lookup, true);
    if (start.isEmpty() && !hasCurrent() && m_deletedCurrent < 0)
        raise(DataErr::NoCurrentRecord);
    finishEditBeforeMove();
    const int step = direction == adSearchBackward ? -1 : 1;
    int pos = startPosition(start);
    if (start.isEmpty() && m_deletedCurrent >= 0 && step < 0)
        --pos;
    for (pos += skipRecords * step; pos >= 0 && pos < int(m_view.size()); pos += step) {
        const Row& r = m_rows[size_t(m_view[size_t(pos)])];
        if (criteria::matches(*node, [&](int f) { return r.values[size_t(f)]; })) {
            setPosition(pos, adRsnMove);
            return;
        }
    }
    setPosition(step > 0 ? int(m_view.size()) : -1, adRsnMove);
}

// ---- events ------------------------------------------------------------------------------------------------

void Recordset::emitMove(qint32 reason)
{
    qint32 status = adStatusOK;
    Q_EMIT MoveComplete(reason, nullptr, &status, this);
}

void Recordset::emitRecordChange(qint32 reason, qint32 count, const Error* error)
{
    qint32 status = error ? adStatusErrorsOccurred : adStatusOK;
    Q_EMIT RecordChangeComplete(reason, count, error, &status, this);
}

void Recordset::emitRecordsetChange(qint32 reason)
{
    qint32 status = adStatusOK;
    Q_EMIT RecordsetChangeComplete(reason, nullptr, &status, this);
}

} // namespace platform
