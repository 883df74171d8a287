#pragma once

#include <QDateTime>

#include <compare>

namespace platform {

// A date-time as the runtime keeps it: days since 30 Dec 1899, the time of day as the fraction.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double serial) : m_serial(serial) {}
    static Date fromDateTime(const QDateTime& local);
    static Date fromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // DateSerial: months and days may lie outside their range and roll over.
    static Date serial(int year, int month, int day);
    static Date timeSerial(int hour, int minute, int second);
    // The range the runtime holds: 1 Jan 100 to 31 Dec 9999 23:59:59. A number outside it (or not a number) is no
    // date-time; fromSerial raises error 6, as the runtime's conversion to a date does.
    static constexpr double MinSerial = -657434.0 - 86399.0 / 86400.0;
    static constexpr double MaxSerial = 2958465.0 + 86399.0 / 86400.0;
    static bool inRange(double serial);
    static Date fromSerial(double serial);

    constexpr double serial() const { return m_serial; }
    // Outside the range the date and the time are invalid (null), never a wrapped value.
    QDateTime toDateTime() const;
    QDate date() const;
    QTime time() const;

    int year() const { return date().year(); }
    int month() const { return date().month(); }
    int day() const { return date().day(); }
    int hour() const { return time().hour(); }
    int minute() const { return time().minute(); }
    int second() const { return time().second(); }
    int weekday() const; // 1 Sunday .. 7 Saturday

    // The date part alone (midnight) and the time part alone (on day zero).
    Date datePart() const;
    Date timePart() const;

    Date addDays(double days) const { return Date(m_serial + days); }
    Date addMinutes(double minutes) const { return Date(m_serial + minutes / 1440.0); }
    Date addSeconds(double seconds) const { return Date(m_serial + seconds / 86400.0); }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double m_serial = 0;
};

// The date fields of the format patterns by their letter count: 1 "7", 2 "07", 3 "Sat"/"Mar", 4 "Saturday"/"March";
// years: up to 2 letters "26", more "2026".
QString dayField(const QDate& date, int count);
QString monthField(const QDate& date, int count);
QString yearField(const QDate& date, int count);
QString monthName(int month); // 1 "January" .. 12 "December"

// DateDiff: boundaries of the unit crossed from a to b ("n" minutes counts minute boundaries, seconds ignored).
long long dateDiff(const QString& interval, Date a, Date b);
// DateAdd with the runtime's intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
Date dateAdd(const QString& interval, double number, Date d);

} // namespace platform
