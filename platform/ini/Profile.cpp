#include "platform/ini/Profile.h"

#include "platform/ini/ProfileText.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::Profile {

namespace {

// The runtime's error number for a system error of a refused write; 0 when the cause is not known.
long errorOf(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrNo::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrNo::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrNo::PathNotFound;
    default:
        return 0;
    }
}

WriteResult refused(long number)
{
    return WriteResult{number ? number : long(ErrNo::PathFileAccessError)};
}

// Why the file cannot be replaced at all, before anything is written; 0 when nothing stands in the way. A file
// without any write permission is read-only to everyone, as the read-only mark of the profile rules is.
long obstacleTo(const QString& file)
{
    const QFileInfo info(file);
    if (!info.dir().exists())
        return ErrNo::PathNotFound;
    if (!info.exists())
        return 0;
    if (info.isDir())
        return ErrNo::PathFileAccessError;
    // The mode's own write bits: what the current user may do says nothing for the administrator.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(info.permissions() & anyWrite))
        return ErrNo::PermissionDenied;
    return 0;
}

// The file's lines; nothing when it does not exist. A file that exists but cannot be read is refused, so that a
// write never replaces a file it could not read with the one key it was given.
WriteResult readLines(const QString& file, QStringList& lines)
{
    lines.clear();
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    if (info.isDir())
        return refused(ErrNo::PathFileAccessError);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return refused(ErrNo::PermissionDenied);
    QString text = fromAnsi(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return {};
}

// Replaces the file through a temporary one beside it: a refused write leaves the old file whole.
WriteResult writeLines(const QString& file, const QStringList& lines)
{
    if (const long obstacle = obstacleTo(file))
        return refused(obstacle);
    QByteArray out;
    for (const QString& l : lines)
        out += toAnsi(l) + "\r\n";
    QSaveFile f(file);
    // Unbuffered, so that the failing step reports the system's reason itself.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return refused(errorOf(errno));
    errno = 0;
    if (f.write(out) != out.size()) {
        const int reason = errno;
        f.cancelWriting();
        return refused(f.error() == QFileDevice::ResourceError ? long(ErrNo::DiskFull) : errorOf(reason));
    }
    errno = 0;
    if (!f.commit())
        return refused(errorOf(errno));
    return {};
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString trimValue(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Reading scans the file's bytes and decodes only the lines the answer needs, so one read of a large
// file (the recovery file of hundreds of workstations) stays cheap without any cache.

// The blanks that trimming a decoded line removes: tab to carriage return, space and the no-break space.
bool isBlank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0;
}

struct Span {
    const char* begin;
    const char* end;
    bool empty() const { return begin == end; }
};

Span trimmed(Span s)
{
    while (s.begin < s.end && isBlank(static_cast<unsigned char>(*s.begin)))
        ++s.begin;
    while (s.end > s.begin && isBlank(static_cast<unsigned char>(s.end[-1])))
        --s.end;
    return s;
}

bool isAscii(Span s)
{
    for (const char* p = s.begin; p < s.end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

// Whether a name of the file equals a wanted name, letter case ignored as the profile rules compare.
bool sameName(Span name, const QByteArray& wantedBytes, bool wantedAscii, const QString& wanted)
{
    if (wantedAscii && isAscii(name)) {
        const qsizetype n = name.end - name.begin;
        return n == wantedBytes.size() && qstrnicmp(name.begin, wantedBytes.constData(), n) == 0;
    }
    return fromAnsi(QByteArray(name.begin, name.end - name.begin)).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The end of the line that starts at p: the first carriage return or line feed, or the end of the text.
const char* lineEnd(const char* p, const char* end)
{
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    const char* stop = nl ? nl : end;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(stop - p)));
    return cr ? cr : stop;
}

// The start of the line after the one that ends at e.
const char* nextLine(const char* e, const char* end)
{
    if (e < end && *e == '\r' && e + 1 < end && e[1] == '\n')
        return e + 2;
    return e < end ? e + 1 : end;
}

// The section name of a line whose first non-blank character is "[".
Span sectionName(const char* bracket, const char* e)
{
    const char* close = static_cast<const char*>(std::memchr(bracket, ']', size_t(e - bracket)));
    // A section line is trimmed before its name is taken, so an unclosed name ends at its last non-blank.
    return trimmed(Span{bracket + 1, close ? close : e});
}

// The bracket of the first line at or after start (a line start) whose first non-blank character is "[";
// nothing when no section follows. A "[" inside a value is passed over.
const char* nextSection(const char* start, const char* end)
{
    for (const char* p = start; p < end;) {
        const char* b = static_cast<const char*>(std::memchr(p, '[', size_t(end - p)));
        if (!b)
            return nullptr;
        const char* s = b;
        while (s > start && s[-1] != '\n' && s[-1] != '\r' && isBlank(static_cast<unsigned char>(s[-1])))
            --s;
        if (s == start || s[-1] == '\n' || s[-1] == '\r')
            return b;
        p = b + 1;
    }
    return nullptr;
}

thread_local QByteArray t_buffer;

// Reads the file from its start into a buffer that the calling thread reuses, a first part and then the rest,
// and hands what it holds to scan(bytes, complete) until the scan has an answer that the unread rest cannot
// change. The file is read anew at every call; only what the answer needs is read. False when it cannot be read.
template <typename Scan> bool readAndScan(const QString& file, Scan&& scan)
{
    constexpr qint64 kFirstPart = 64 * 1024;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray& buffer = t_buffer;
    buffer.resize(0);
    for (qint64 want = kFirstPart;;) {
        const qsizetype had = buffer.size();
        buffer.resize(had + qsizetype(want));
        const qint64 got = f.read(buffer.data() + had, want);
        if (got < 0)
            return false;
        buffer.resize(had + qsizetype(got));
        const bool complete = got < want || f.atEnd();
        if (scan(buffer, complete) || complete)
            return true;
        want = std::max(f.size() - f.pos(), kFirstPart);
    }
}

struct Wanted {
    explicit Wanted(const QString& name) : text(name), bytes(toAnsi(name))
    {
        ascii = isAscii(Span{bytes.constData(), bytes.constData() + bytes.size()});
    }
    bool matches(Span name) const { return sameName(name, bytes, ascii, text); }
    const QString& text;
    QByteArray bytes;
    bool ascii = true;
};

// Whether the line from p to e starts a section: its first non-blank character is "[".
bool startsSection(const char* p, const char* e)
{
    const Span line = trimmed(Span{p, e});
    return !line.empty() && *line.begin == '[';
}

// The key and the raw value of a key line from p to e; nothing for a line without "=", or whose key is empty or a
// ";" comment.
struct KeyLine {
    Span name, value;
};
std::optional<KeyLine> keyLine(const char* p, const char* e)
{
    const char* eq = static_cast<const char*>(std::memchr(p, '=', size_t(e - p)));
    if (!eq)
        return std::nullopt;
    const Span name = trimmed(Span{p, eq});
    if (name.empty() || *name.begin == ';')
        return std::nullopt;
    return KeyLine{name, Span{eq + 1, e}};
}

// Calls visit(key span, value span) for each key line of the first section of that name, in file order, until
// visit returns false. Returns whether the answer is settled: false when the bytes end before it is (a part
// of the file that is not complete).
template <typename Visit> bool scanSection(const QByteArray& bytes, bool complete, const Wanted& section, Visit&& visit)
{
    const char* const text = bytes.constData();
    const char* const end = text + bytes.size();
    for (const char* b = nextSection(text, end);; b = nextSection(nextLine(lineEnd(b, end), end), end)) {
        if (!b)
            return complete;
        const char* e = lineEnd(b, end);
        if (e == end && !complete)
            return false; // the line may go on
        if (!section.matches(sectionName(b, e)))
            continue;
        for (const char* p = nextLine(e, end);; p = nextLine(e, end)) {
            if (p >= end)
                return complete;
            e = lineEnd(p, end);
            if (e == end && !complete)
                return false;
            if (startsSection(p, e))
                return true; // the next section
            const std::optional<KeyLine> key = keyLine(p, e);
            if (key && !visit(key->name, key->value))
                return true;
        }
    }
}

QString valueText(Span raw)
{
    return trimValue(fromAnsi(QByteArray(raw.begin, raw.end - raw.begin)));
}

} // namespace

QString getString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                  int bufferSize)
{
    const Wanted wantedSection(section), wantedKey(key);
    QString result = defaultValue.trimmed();
    readAndScan(file, [&](const QByteArray& bytes, bool complete) {
        result = defaultValue.trimmed();
        return scanSection(bytes, complete, wantedSection, [&](Span name, Span raw) {
            if (!wantedKey.matches(name))
                return true;
            result = valueText(raw);
            return false;
        });
    });
    return bufferSize > 0 ? result.left(bufferSize - 1) : result;
}

QList<std::pair<QString, QString>> readSection(const QString& file, const QString& section)
{
    const Wanted wantedSection(section);
    QList<std::pair<QString, QString>> entries;
    readAndScan(file, [&](const QByteArray& bytes, bool complete) {
        entries.clear();
        return scanSection(bytes, complete, wantedSection, [&](Span name, Span raw) {
            entries.append({fromAnsi(QByteArray(name.begin, name.end - name.begin)), valueText(raw)});
            return true;
        });
    });
    return entries;
}

QList<Section> readSections(const QString& file)
{
    QList<Section> sections;
    readAndScan(file, [&](const QByteArray& bytes, bool complete) {
        if (!complete)
            return false;
        const char* const end = bytes.constData() + bytes.size();
        for (const char* b = nextSection(bytes.constData(), end); b;) {
            const char* e = lineEnd(b, end);
            const Span name = sectionName(b, e);
            Section& section = sections.emplace_back(fromAnsi(QByteArray(name.begin, name.end - name.begin)),
                                                     QList<std::pair<QString, QString>>());
            // The key lines up to the next section, as scanSection walks them.
            const char* p = nextLine(e, end);
            for (; p < end; p = nextLine(e, end)) {
                e = lineEnd(p, end);
                if (startsSection(p, e))
                    break;
                if (const std::optional<KeyLine> key = keyLine(p, e))
                    section.second.append({fromAnsi(QByteArray(key->name.begin, key->name.end - key->name.begin)),
                                           valueText(key->value)});
            }
            b = p < end ? nextSection(p, end) : nullptr;
        }
        return true;
    });
    return sections;
}

WriteResult writeString(const QString& file, const QString& section, const QString& key,
                        const std::optional<QString>& value)
{
    QStringList lines;
    if (WriteResult read = readLines(file, lines); !read)
        return read;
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
            return {};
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
        return {};
    // Append after the section's last non-blank line.
    int at = sectionEnd;
    while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, newLine);
    return writeLines(file, lines);
}

WriteResult deleteSection(const QString& file, const QString& section)
{
    QStringList lines;
    if (WriteResult read = readLines(file, lines); !read)
        return read;
    QStringList kept;
    bool skipping = false;
    for (const QString& line : lines) {
        if (const auto s = sectionOf(line))
            skipping = same(*s, section);
        if (!skipping)
            kept << line;
    }
    if (kept.size() == lines.size())
        return {};
    return writeLines(file, kept);
}

WriteResult writeKeys(const QString& file, const KeyChanges& changes)
{
    QStringList lines;
    if (WriteResult read = readLines(file, lines); !read)
        return read;
    ProfileText text(lines);
    text.apply(changes);
    if (!text.changed())
        return {};
    return writeLines(file, text.lines());
}

} // namespace platform::Profile
