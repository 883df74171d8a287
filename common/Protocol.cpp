#include "common/Protocol.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

namespace common::Protocol {

namespace {
const QString kOpen = QStringLiteral("~#");
const QString kClose = QStringLiteral("#~");
const QString kMeeting = QStringLiteral("#~~#");

// InStr from a 1-based start: the 1-based position of the first bar, 0 when there is none.
qsizetype barFrom(const QString& text, qsizetype start)
{
    return text.indexOf(u'|', start - 1) + 1;
}

// The largest position a 16-bit integer holds.
constexpr qsizetype kPosition16 = 32767;

const QString kIdentificationHead = QStringLiteral("~#(MachineInfo)|");
const QString kIdentificationEnd = QStringLiteral("|#~");

// Whether the text is one whole identification, "~#(MachineInfo)|" name "|" address "|#~", its fields free of bars.
bool isIdentification(QStringView text)
{
    if (!text.startsWith(kIdentificationHead) || text.size() < kIdentificationHead.size() + kIdentificationEnd.size())
        return false;
    const QStringView fields = text.sliced(kIdentificationHead.size());
    return fields.endsWith(kIdentificationEnd) && fields.count(u'|') == 2;
}

// Adds one part of a read: a part that fails the framed test but ends with a complete framed message
// (a "~#" that leaves at least "~##~") goes in as its chat head and that framed tail.
void addPart(QStringList& parts, const QString& read, qsizetype start, qsizetype end)
{
    const QStringView part = QStringView(read).sliced(start, end - start);
    if (part.size() >= 5 && !(part.startsWith(kOpen) && part.endsWith(kClose)) && part.endsWith(kClose)) {
        const qsizetype tail = part.lastIndexOf(kOpen, part.size() - 4);
        if (tail > 0) {
            parts << part.first(tail).toString() << part.sliced(tail).toString();
            return;
        }
    }
    parts << (part.size() == read.size() ? read : part.toString());
}

// Framed messages back to back ("...#~~#..."), cut where one ends and the next begins; each part starts with "~#"
// and ends with "#~", as the read did.
QStringList cutFramed(const QString& read)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = read.indexOf(kMeeting); i >= 0; i = read.indexOf(kMeeting, i + 1)) {
        const qsizetype cut = i + 2;
        // "~##~" is the shortest framed message.
        if (cut - start >= 4) {
            parts << read.sliced(start, cut - start);
            start = cut;
        }
    }
    parts << (start == 0 ? read : read.sliced(start));
    return parts;
}
} // namespace

QStringList CommandKeywords()
{
    return {QLatin1String(LogOff), QLatin1String(ShutDown), QLatin1String(OpenNotepad), QLatin1String(Restart),
            QLatin1String(Force),  QLatin1String(Lock),     QLatin1String(Unlock)};
}

QString Frame(const QString& body)
{
    return kOpen + body + kClose;
}

QString CommandMessage(const QString& keyword)
{
    return Frame(keyword);
}

QString ShutDownMessage(qint32 ShutDownMode)
{
    switch (ShutDownMode) {
    case 0:
        return CommandMessage(QLatin1String(LogOff));
    case 1:
        return CommandMessage(QLatin1String(ShutDown));
    case 2:
        return CommandMessage(QLatin1String(Restart));
    case 3:
        return CommandMessage(QLatin1String(Force));
    default:
        return QString();
    }
}

QString CurrentInfoMessage(qint32 Status, platform::Date StartTime, platform::Date EndTime, const QString& MemberCode)
{
    return QStringLiteral("~#(CurrentInfo)|") + QString::number(Status) + '|' + DateTimeText(StartTime) + '|' +
           DateTimeText(EndTime) + '|' + MemberCode + QStringLiteral("|#~");
}

QString ReconnectMessage(qint16 Wait)
{
    return QStringLiteral("~#(Reconnect)|") + QString::number(Wait) + QStringLiteral("|#~");
}

QString MachineIdentityMessage()
{
    return QStringLiteral("~#|(MachineIdentity)|#~");
}

QString MachineInfoMessage(const QString& MachineName, const QString& MachineIP)
{
    return QStringLiteral("~#(MachineInfo)|") + MachineName + '|' + MachineIP + QStringLiteral("|#~");
}

QString DateTimeText(platform::Date value)
{
    return platform::Regional::current().generalDate(value);
}

bool IsFramed(const QString& text)
{
    return text.startsWith(kOpen) && text.endsWith(kClose);
}

long ReadMessageName(const QString& text, QString& name)
{
    const qsizetype open = text.indexOf(u'(') + 1;
    const qsizetype close = text.indexOf(u')') + 1;
    // The runtime's Mid with a negative length.
    if (close - open - 1 < 0)
        return platform::ErrNo::InvalidProcedureCall;
    name = text.mid(open, close - open - 1);
    return 0;
}

long ReadMessageFields(const QString& text, int count, QStringList& fields)
{
    fields.clear();
    qsizetype p = 1;
    for (int k = 1; k <= count; ++k) {
        const qsizetype b = barFrom(text, p);
        if (b > kPosition16)
            return platform::ErrNo::Overflow;
        const qsizetype e = barFrom(text, b + 1);
        if (e > kPosition16)
            return platform::ErrNo::Overflow;
        if (e - b - 1 < 0)
            return platform::ErrNo::InvalidProcedureCall;
        fields << text.mid(b, e - b - 1);
        p = e;
    }
    return 0;
}

QString MessageName(const QString& text)
{
    QString name;
    if (const long error = ReadMessageName(text, name))
        platform::Error::raise(error);
    return name;
}

QStringList MessageFields(const QString& text, int count)
{
    QStringList fields;
    if (const long error = ReadMessageFields(text, count, fields))
        platform::Error::raise(error);
    return fields;
}

QStringList SplitReceived(const QString& read)
{
    // Only a read that ends with "#~" can end with a framed message; any other read is one text.
    if (!read.endsWith(kClose))
        return {read};
    QStringList parts;
    qsizetype start = 0;
    qsizetype firstOpen = read.indexOf(kOpen); // the first "~#" of the part that starts at `start`
    for (qsizetype i = read.indexOf(kMeeting); i >= 0; i = read.indexOf(kMeeting, i + 1)) {
        const qsizetype cut = i + 2;
        // Cut only where the text before ends with a complete framed message: a chat text such as
        // "a#~~#b" followed by an identification stays one chat text.
        if (firstOpen >= start && firstOpen + 4 <= cut) {
            addPart(parts, read, start, cut);
            start = cut;
            firstOpen = cut;
        }
    }
    addPart(parts, read, start, read.size());
    return parts;
}

QStringList SplitReceivedFromWorkstation(const QString& read)
{
    if (IsFramed(read))
        return cutFramed(read);
    // Chat: whatever it ends with is chat, but for the identifications that the workstation sends right after it.
    QStringList identifications;
    QStringView chat(read);
    for (qsizetype at = chat.lastIndexOf(kIdentificationHead); at > 0 && isIdentification(chat.sliced(at));
         at = chat.lastIndexOf(kIdentificationHead)) {
        identifications.prepend(chat.sliced(at).toString());
        chat = chat.first(at);
    }
    if (identifications.isEmpty())
        return {read};
    return QStringList{chat.toString()} + identifications;
}

} // namespace common::Protocol
