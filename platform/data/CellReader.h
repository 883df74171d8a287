#pragma once

#include "platform/data/Recordset.h"
#include "platform/data/RowStore.h"
#include "platform/runtime/Variant.h"

#include <QDate>

#include <optional>
#include <unordered_map>

namespace platform {

// Reads a stored value as the kind of its field, exactly as the engine's value converts (jet::fromStored), but
// without the detours that conversion takes for every value: a text becomes a string in one step, and a date in
// its stored form is read without a pattern match and, on a day whose local time runs without a jump, without
// asking the system's time zone for every value.
class CellReader {
public:
    Variant value(const StoredCell& cell, DataTypeEnum type) const;
    // A date in its stored form ("yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss"); nothing for any other text, which the
    // general conversion then reads.
    std::optional<Date> storedDate(const char* text, int size) const;
    // Forgets what it learnt of the local days (a new reading of the rows).
    void reset() { m_plainDays.clear(); }

private:
    bool isPlainDay(const QDate& day) const;

    mutable std::unordered_map<qint64, bool> m_plainDays; // julian day -> no jump of the local time that day
};

} // namespace platform
