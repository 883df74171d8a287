#pragma once

#include <QString>

namespace platform {

// What one report file asks for: its title, the span of time it covers and how its lines are cut.
//
// A report file is plain text, one "Key = Value" a line; blank lines and lines starting with ";" are
// skipped, keys match ignoring case, and the first line must be "[Marlbeck Report 1]":
//   Title    = the report's title (required)
//   Period   = Today | Month | Year | All    (the span: today, this month, this year, every year)
//   Lines    = Settlements | Day | Week | Month | Year   (one line per settlement, or per stretch of time)
//   Goods    = Yes | No   (list each goods line of the span)
//   Fees     = Yes | No   (list each member fee of the span)
struct ReportDefinition {
    enum class Span { Today, Month, Year, All };
    enum class Cut { Settlements, Day, Week, Month, Year };

    QString title;
    Span period = Span::Today;
    Cut lines = Cut::Settlements;
    bool goods = false;
    bool fees = false;

    // Reads a definition; raises error 53 for a missing file and the report error for one that is not a
    // definition (the description names the file and the fault).
    static ReportDefinition load(const QString& path);
    static ReportDefinition parse(const QByteArray& text, const QString& fileName);
};

// The error number a report raises when its file is not a report definition or the report cannot be made.
constexpr long ReportFailed = 20525;

} // namespace platform
