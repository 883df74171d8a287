/*
 * Turns the text of a report file into a ReportDefinition or raises an error with the file name
 * and line. load reads the bytes and hands them to parse, which wants the heading first and then
 * takes one key a line. A key that is absent keeps the struct's default, and one given twice keeps
 * its last value.
 */
#include "platform/report/ReportDefinition.h"

#include "platform/runtime/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

const QString kSource = QStringLiteral("Report");

[[noreturn]] void malformed(const QString& fileName, int line, const QString& what)
{
    Error::raise(ReportFailed, kSource,
                 QStringLiteral("%1 is not a report definition (line %2: %3).").arg(fileName).arg(line).arg(what));
}

template <typename E> E pick(const QString& value, const QStringList& names, const QString& fileName, int line)
{
    // The position in names becomes the enum value, so each list must follow the order of its
    // enum: "week" for Lines matches at 2, which is Cut::Week.
    for (int i = 0; i < names.size(); ++i)
        if (value.compare(names[i], Qt::CaseInsensitive) == 0)
            return E(i);
    malformed(fileName, line, QStringLiteral("\"%1\" is not one of %2").arg(value, names.join(u'|')));
}

bool yesNo(const QString& value, const QString& fileName, int line)
{
    return pick<int>(value, {QStringLiteral("No"), QStringLiteral("Yes")}, fileName, line) == 1;
}

} // namespace

ReportDefinition ReportDefinition::load(const QString& path)
{
    QFile f(path);
    // A folder, or a file that cannot be opened, is reported as not found too.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        Error::raise(ErrNo::FileNotFound, kSource, QStringLiteral("File not found: %1").arg(path));
    return parse(f.readAll(), QFileInfo(path).fileName());
}

ReportDefinition ReportDefinition::parse(const QByteArray& text, const QString& fileName)
{
    ReportDefinition d;
    bool headed = false, titled = false;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also takes off the carriage return that splitting at the line feed leaves
        // behind.
        const QString line = QString::fromLatin1(lines[i]).trimmed();
        const int number = i + 1;
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (!headed) {
            if (line.compare(QStringLiteral("[Marlbeck Report 1]"), Qt::CaseInsensitive) != 0)
                malformed(fileName, number, QStringLiteral("the heading [Marlbeck Report 1] is missing"));
            headed = true;
            continue;
        }
        // Only the first "=" divides the line, so "Title = A=B" gives the value "A=B". A position
        // of 0 means an empty key and is refused like a missing "=".
        const int eq = line.indexOf(u'=');
        if (eq <= 0)
            malformed(fileName, number, QStringLiteral("\"Key = Value\" expected"));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"title") {
            d.title = value;
            // A Title without text counts as none.
            titled = !value.isEmpty();
        } else if (key == u"period") {
            d.period = pick<Span>(value, {"Today", "Month", "Year", "All"}, fileName, number);
        } else if (key == u"lines") {
            d.lines = pick<Cut>(value, {"Settlements", "Day", "Week", "Month", "Year"}, fileName, number);
        } else if (key == u"goods") {
            d.goods = yesNo(value, fileName, number);
        } else if (key == u"fees") {
            d.fees = yesNo(value, fileName, number);
        } else {
            malformed(fileName, number, QStringLiteral("unknown key \"%1\"").arg(line.left(eq).trimmed()));
        }
    }
    // A file of nothing but blank and ";" lines ends up here as well.
    if (!headed)
        malformed(fileName, 1, QStringLiteral("the file is empty"));
    if (!titled)
        malformed(fileName, int(lines.size()), QStringLiteral("no Title"));
    return d;
}

} // namespace platform
