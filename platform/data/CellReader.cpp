#include "platform/data/CellReader.h"

#include "platform/data/JetSql.h"

#include <QDateTime>

#include <sqlite3.h>

namespace platform {

namespace {

const QDate kDayZero(1899, 12, 30);

bool digits(const char* p, int count, int& out)
{
    out = 0;
    for (int k = 0; k < count; ++k) {
        if (p[k] < '0' || p[k] > '9')
            return false;
        out = out * 10 + (p[k] - '0');
    }
    return true;
}

QString text(const StoredCell& cell)
{
    return QString::fromUtf8(cell.data, cell.size);
}

} // namespace

Variant CellReader::value(const StoredCell& cell, DataTypeEnum type) const
{
    switch (cell.storage) {
    case SQLITE_NULL:
        return Variant::null();
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return jet::fromStored(cell.storage, cell.i, cell.d, QString(), type);
    default:
        break;
    }
    switch (type) {
    case adDate:
        if (const auto d = storedDate(cell.data, cell.size))
            return *d;
        break;
    case adCurrency:
    case adBoolean:
        break;
    default:
        return text(cell); // a text stays a text
    }
    return jet::fromStored(cell.storage, cell.i, cell.d, text(cell), type);
}

std::optional<Date> CellReader::storedDate(const char* p, int size) const
{
    // The two forms the engine's dates are written in; any other goes the general way.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (size != 10 && size != 19)
        return std::nullopt;
    if (!digits(p, 4, y) || p[4] != '-' || !digits(p + 5, 2, mo) || p[7] != '-' || !digits(p + 8, 2, d))
        return std::nullopt;
    if (size == 19 && (!(p[10] == ' ' || p[10] == 'T') || !digits(p + 11, 2, h) || p[13] != ':' ||
                       !digits(p + 14, 2, mi) || p[16] != ':' || !digits(p + 17, 2, s)))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const QDate day(y, mo, d);
    if (!day.isValid() || !isPlainDay(day))
        return Date::fromDate(y, mo, d, h, mi, s);
    // What Date::fromDate gives when the local time of the day is the time written.
    const double days = double(kDayZero.daysTo(day));
    const double fraction = (h * 3600 + mi * 60 + s) / 86400.0;
    return Date(days >= 0 ? days + fraction : days - fraction);
}

bool CellReader::isPlainDay(const QDate& day) const
{
    const auto known = m_plainDays.find(day.toJulianDay());
    if (known != m_plainDays.end())
        return known->second;
    // The same offset from universal time at both ends of the day, and both ends as written: no hour of the day is
    // skipped, so every time written on it is a local time as it stands.
    const QTime first(0, 0, 0), last(23, 59, 59);
    const QDateTime start(day, first), end(day, last);
    const bool plain = start.isValid() && end.isValid() && start.date() == day && start.time() == first &&
                       end.date() == day && end.time() == last && start.offsetFromUtc() == end.offsetFromUtc();
    m_plainDays.emplace(day.toJulianDay(), plain);
    return plain;
}

} // namespace platform
