#pragma once

#include "platform/data/CellReader.h"
#include "platform/data/Recordset.h"
#include "platform/data/RowStore.h"

#include <functional>
#include <map>
#include <vector>

namespace platform {

// The rows of a recordset: the stored values as read (RowStore), and beside them, only for the few rows that
// differ from what was read, what differs: pending values, status, the edit under way. A row nobody touched costs
// nothing but its stored values, and its field values are read from them when asked.
class RowTable {
public:
    // What a touched row holds beyond its stored values.
    struct State {
        std::vector<Variant> values;     // as shown, pending changes included; empty: as saved
        std::vector<Variant> saved;      // as read or last saved; empty: the stored values
        std::vector<Variant> beforeEdit; // values when the running edit began (CancelUpdate)
        RecordStatusEnum status = adRecUnmodified;
        RecordStatusEnum statusBeforeEdit = adRecUnmodified;
        bool editing = false; // an edit of this row not yet ended by Update
        bool adding = false;  // a new row not yet ended by Update
        bool hidden = false;  // gone: saved as deleted, or a new row cancelled
    };

    // Forgets every row; the rows to come have fields of these kinds.
    void reset(std::vector<DataTypeEnum> types, bool withRowids);
    RowStore& store() { return m_store; }
    const CellReader& reader() const { return m_reader; }
    int rowCount() const { return m_store.rowCount(); }
    DataTypeEnum type(int field) const { return m_types[size_t(field)]; }
    int fieldCount() const { return int(m_types.size()); }

    // Appends a new row of nulls, being added; returns its index.
    int addRow();

    // The state of a touched row, nullptr for a row as read.
    const State* state(int row) const;
    // The state of a row, made when the row had none.
    State& touch(int row);
    // Forgets the state of a row that no longer differs from what is stored.
    void settle(int row);
    const std::map<int, State>& states() const { return m_states; }
    std::map<int, State>& states() { return m_states; }

    RecordStatusEnum status(int row) const;
    bool isHidden(int row) const;
    bool isEditing(int row) const;
    bool isAdding(int row) const;

    StoredCell cell(int row, int field) const { return m_store.cell(row, field); }
    qint64 rowid(int row) const { return m_store.rowid(row); }
    Variant value(int row, int field) const;      // as shown
    Variant savedValue(int row, int field) const; // as read or last saved
    std::vector<Variant> values(int row) const;
    std::vector<Variant> savedValues(int row) const;
    Variant storedValue(const StoredCell& cell, int field) const { return m_reader.value(cell, type(field)); }

    // Sets one value as shown (the others as they were).
    void setValue(int row, int field, const Variant& value);

    // Called with a row before anything of it changes (every change goes through touch).
    void setBeforeChange(std::function<void(int row)> call) { m_beforeChange = std::move(call); }

private:
    std::vector<DataTypeEnum> m_types;
    RowStore m_store;
    CellReader m_reader;
    std::map<int, State> m_states;
    std::function<void(int)> m_beforeChange;
};

} // namespace platform
