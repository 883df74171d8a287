#include "common/Protocol.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

namespace common::Protocol {

namespace {
const QString kOpen = QStringLiteral("~#");
const QString kClose = QStringLiteral("#~");
const QString kMeeting = QStringLiteral("#~~#");

// The runtime's Mid with a length: error 5 for a negative length.
QString mid(const QString& text, qsizetype start, qsizetype length)
{
    if (length < 0)
        platform::Error::raise(platform::ErrNo::InvalidProcedureCall);
    return text.mid(start - 1, length);
}

// InStr from a 1-based start: the 1-based position of the first bar, 0 when there is none.
qsizetype barFrom(const QString& text, qsizetype start)
{
    return text.indexOf(u'|', start - 1) + 1;
}

// A bar position kept in a 16-bit integer.
qsizetype position16(qsizetype position)
{
    if (position > 32767)
        platform::Error::raise(platform::ErrNo::Overflow);
    return position;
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

QString MessageName(const QString& text)
{
    const qsizetype open = text.indexOf(u'(') + 1;
    const qsizetype close = text.indexOf(u')') + 1;
    return mid(text, open + 1, close - open - 1);
}

QStringList MessageFields(const QString& text, int count)
{
    QStringList fields;
    qsizetype p = 1;
    for (int k = 1; k <= count; ++k) {
        const qsizetype b = position16(barFrom(text, p));
        const qsizetype e = position16(barFrom(text, b + 1));
        fields << mid(text, b + 1, e - b - 1);
        p = e;
    }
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

} // namespace common::Protocol
