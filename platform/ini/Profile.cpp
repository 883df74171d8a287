#include "platform/ini/Profile.h"

#include "platform/runtime/Text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace platform::Profile {

namespace {

QStringList readLines(const QString& file, bool* exists = nullptr)
{
    QFile f(file);
    if (exists)
        *exists = f.exists();
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = fromAnsi(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeLines(const QString& file, const QStringList& lines)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QString& l : lines)
        out += toAnsi(l) + "\r\n";
    if (f.write(out) != out.size())
        return false;
    return f.commit();
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const int end = t.indexOf(']');
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

// The key of a "key=value" line, or nothing.
std::optional<QString> keyOf(const QString& line)
{
    const int eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty() || k.startsWith(';'))
        return std::nullopt;
    return k;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString trimValue(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString getString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                  int bufferSize)
{
    const int limit = bufferSize > 0 ? bufferSize - 1 : 0;
    bool inSection = false;
    for (const QString& line : readLines(file)) {
        if (const auto s = sectionOf(line)) {
            if (inSection)
                break;
            inSection = same(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        const auto k = keyOf(line);
        if (k && same(*k, key))
            return trimValue(line.mid(line.indexOf('=') + 1)).left(limit);
    }
    return defaultValue.trimmed().left(limit);
}

bool writeString(const QString& file, const QString& section, const QString& key, const std::optional<QString>& value)
{
    QStringList lines = readLines(file);
    int sectionStart = -1, sectionEnd = int(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto s = sectionOf(lines[i])) {
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (same(*s, section))
                sectionStart = i;
        }
    }
    const QString newLine = value ? key + '=' + *value : QString();
    if (sectionStart < 0) {
        if (!value)
            return true;
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << '[' + section + ']' << newLine;
        return writeLines(file, lines);
    }
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
        const auto k = keyOf(lines[i]);
        if (k && same(*k, key)) {
            if (value)
                lines[i] = newLine;
            else
                lines.removeAt(i);
            return writeLines(file, lines);
        }
    }
    if (!value)
        return true;
    // Append after the section's last non-blank line.
    int at = sectionEnd;
    while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, newLine);
    return writeLines(file, lines);
}

bool deleteSection(const QString& file, const QString& section)
{
    QStringList lines = readLines(file);
    QStringList kept;
    bool skipping = false;
    for (const QString& line : lines) {
        if (const auto s = sectionOf(line))
            skipping = same(*s, section);
        if (!skipping)
            kept << line;
    }
    return kept.size() == lines.size() || writeLines(file, kept);
}

} // namespace platform::Profile
