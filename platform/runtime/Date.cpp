/*
 * Turns calendar days and clock times into a serial, a double counting days from kEpoch, and back
 * again. The whole part of a serial is the day and the size of its fraction is the time, even
 * before day zero: -1.25 is 06:00 on 29 December 1899, not 18:00 the day before. The factories
 * build serials under that rule, date() and time() undo it, and dateDiff and dateAdd use those
 * conversions for calendar arithmetic. The field functions turn a QDate into text for the format
 * patterns.
 */
#include "platform/runtime/Date.h"

#include "platform/runtime/Error.h"

#include <cmath>

namespace platform {

namespace {
// Day zero is a Saturday, which the week arithmetic in dateDiff depends on.
const QDate kEpoch(1899, 12, 30);
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QString two(int v)
{
    return QString::number(v).rightJustified(2, '0');
}

} // namespace

Date Date::fromDateTime(const QDateTime& local)
{
    const QDate d = local.date();
    const QTime t = local.time();
    const double days = double(kEpoch.daysTo(d));
    const double frac = (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
    // Before day zero the fraction is subtracted, so that its size still runs forward from
    // midnight: days -1 with frac 0.25 gives -1.25.
    return Date(days >= 0 ? days + frac : days - frac);
}

Date Date::fromDate(int year, int month, int day, int hour, int minute, int second)
{
    // A calendar day and a clock time need no time zone: reckoned straight from them, with no look at the zone's
    // rules (which asks the system for its time zone file at every call).
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (d.isValid() && t.isValid()) {
        const double days = double(kEpoch.daysTo(d));
        const double frac = (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
        return Date(days >= 0 ? days + frac : days - frac);
    }
    return fromDateTime(QDateTime(d, t));
}

Date Date::serial(int year, int month, int day)
{
    // Two-digit years get their century before the months roll over: 29 becomes 2029, 30 becomes
    // 1930.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    int m0 = month - 1;
    // Division truncates toward zero, so negative months need the 11 to borrow a full year: month
    // 0 gives m0 -1, one year back and December; month 14 gives m0 13, one year on and February.
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    const QDate first(year, m0 + 1, 1);
    if (!first.isValid())
        Error::raise(ErrNo::InvalidProcedureCall);
    // The day is a plain offset from the first of the month, so day 0 is the last day of the month
    // before.
    return Date(double(kEpoch.daysTo(first) + (day - 1)));
}

Date Date::timeSerial(int hour, int minute, int second)
{
    // Reckoned in doubles, so large parts carry over by themselves: 90 minutes give 0.0625, which
    // is 01:30.
    return Date((hour * 3600.0 + minute * 60.0 + second) / 86400.0);
}

// NaN fails both comparisons and so counts as outside.
bool Date::inRange(double serial)
{
    // A half-second of rounding on either side still reads as the last second of the range.
    return serial >= MinSerial - 0.5 / 86400.0 && serial <= MaxSerial + 0.5 / 86400.0;
}

Date Date::fromSerial(double serial)
{
    if (!inRange(serial))
        Error::raise(ErrNo::Overflow);
    return Date(serial);
}

QDate Date::date() const
{
    if (!inRange(m_serial))
        return QDate();
    // Rounding toward zero keeps the day of a negative serial: -1.25 gives day -1 and a fraction
    // of 0.25.
    const double days = m_serial < 0 ? std::ceil(m_serial) : std::floor(m_serial);
    qint64 secs = qint64(std::llround(std::fabs(m_serial - days) * 86400.0));
    // A fraction that rounds up to a full 86400 seconds moves the day on, away from zero:
    // 1.9999999 reads as day 2.
    return kEpoch.addDays(qint64(days) + (secs >= 86400 ? (m_serial < 0 ? -1 : 1) : 0));
}

QTime Date::time() const
{
    if (!inRange(m_serial))
        return QTime();
    const double days = m_serial < 0 ? std::ceil(m_serial) : std::floor(m_serial);
    // Rounds exactly as date() does; the remainder turns a full day into midnight, matching the
    // carry made there. Change both together.
    qint64 secs = qint64(std::llround(std::fabs(m_serial - days) * 86400.0)) % 86400;
    return QTime(0, 0).addSecs(int(secs));
}

QDateTime Date::toDateTime() const
{
    return QDateTime(date(), time());
}

int Date::weekday() const
{
    // Qt counts Monday 1 to Sunday 7; the remainder makes Sunday 0 before the 1 is added.
    return date().dayOfWeek() % 7 + 1;
}

Date Date::datePart() const
{
    return Date(double(kEpoch.daysTo(date())));
}

Date Date::timePart() const
{
    // Rebuilding from the clock fields gives a positive fraction for a negative serial too: -1.25
    // becomes 0.25.
    const QTime t = time();
    return timeSerial(t.hour(), t.minute(), t.second());
}

QString monthName(int month)
{
    return QString::fromLatin1(kMonths[(month + 11) % 12]);
}

QString dayField(const QDate& date, int count)
{
    const QString name = QString::fromLatin1(kDays[date.dayOfWeek() % 7]);
    return count == 1 ? QString::number(date.day()) : count == 2 ? two(date.day()) : count == 3 ? name.left(3) : name;
}

QString monthField(const QDate& date, int count)
{
    const QString name = monthName(date.month());
    return count == 1   ? QString::number(date.month())
           : count == 2 ? two(date.month())
           : count == 3 ? name.left(3)
                        : name;
}

QString yearField(const QDate& date, int count)
{
    return count <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, '0');
}

// Both ends go through toDateTime first, because serials before day zero do not run evenly and
// cannot simply be subtracted. The interval's case is ignored, and an unknown interval raises
// error 5.
long long dateDiff(const QString& interval, Date a, Date b)
{
    const QString i = interval.toLower();
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    const qint64 dayA = kEpoch.daysTo(x.date()), dayB = kEpoch.daysTo(y.date());
    auto units = [&](qint64 per) {
        const qint64 sa = dayA * 86400 + x.time().msecsSinceStartOfDay() / 1000;
        const qint64 sb = dayB * 86400 + y.time().msecsSinceStartOfDay() / 1000;
        // Rounds down for negative values too, so boundaries before day zero count like those
        // after it: -1 second by 60 is minute -1, not 0.
        auto floorDiv = [](qint64 v, qint64 d) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
        return floorDiv(sb, per) - floorDiv(sa, per);
    };
    if (i == "s")
        return units(1);
    if (i == "n")
        return units(60);
    if (i == "h")
        return units(3600);
    if (i == "d" || i == "y")
        return dayB - dayA;
    // Whole spans of seven days, whatever weekday they start on: 13 days give 1. "ww" below counts
    // Sundays instead.
    if (i == "w")
        return (dayB - dayA) / 7;
    if (i == "ww") {
        auto weekStart = [](qint64 day) {
            // Day 1 is a Sunday and gives 0 here; day 0, a Saturday, gives 6 and goes back to day
            // -6.
            qint64 w = (day + 6) % 7;
            if (w < 0)
                w += 7;
            return day - w;
        }; // Sundays
        return (weekStart(dayB) - weekStart(dayA)) / 7;
    }
    if (i == "m")
        return (y.date().year() - x.date().year()) * 12LL + (y.date().month() - x.date().month());
    // Months 1 to 12 become quarters 0 to 3, so 31 March to 1 April counts as 1.
    if (i == "q")
        return (y.date().year() - x.date().year()) * 4LL + ((y.date().month() - 1) / 3 - (x.date().month() - 1) / 3);
    if (i == "yyyy")
        return y.date().year() - x.date().year();
    Error::raise(ErrNo::InvalidProcedureCall);
}

Date dateAdd(const QString& interval, double number, Date d)
{
    const QString i = interval.toLower();
    // The fraction of the count is dropped toward zero: 1.9 adds 1 and -1.9 adds -1.
    const auto n = qint64(std::trunc(number));
    const QDateTime t = d.toDateTime();
    if (i == "s")
        return d.addSeconds(double(n));
    if (i == "n")
        return d.addMinutes(double(n));
    if (i == "h")
        return d.addMinutes(double(n) * 60);
    // "w" adds single days here, while dateDiff counts sevens for it.
    if (i == "d" || i == "y" || i == "w")
        return d.addDays(double(n));
    if (i == "ww")
        return d.addDays(double(n) * 7);
    if (i == "m" || i == "q" || i == "yyyy") {
        // Months differ in length, so these units go through the calendar: one "q" is 3 months,
        // one "yyyy" is 12.
        const int months = int(i == "m" ? n : i == "q" ? n * 3 : n * 12);
        return Date::fromDateTime(QDateTime(t.date().addMonths(months), t.time())); // clamps to the month's end
    }
    Error::raise(ErrNo::InvalidProcedureCall);
}

} // namespace platform
