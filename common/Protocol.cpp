#include "common/Protocol.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

namespace common::Protocol {

namespace {
const QString kOpen = QStringLiteral("~#");
const QString kClose = QStringLiteral("#~");

// InStr from a 1-based start: the 1-based position of the first bar, 0 when there is none.
qsizetype barFrom(const QString& text, qsizetype start)
{
    return text.indexOf(u'|', start - 1) + 1;
}

// The largest position a 16-bit integer holds.
constexpr qsizetype kPosition16 = 32767;

const QString kIdentificationHead = QStringLiteral("~#(MachineInfo)|");
const QString kIdentificationEnd = QStringLiteral("|#~");

// Where the whole identification that starts at `at` ends, "~#(MachineInfo)|" name "|" address "|#~" with fields
// free of bars; -1 when none starts there.
qsizetype identificationEnd(const QString& text, qsizetype at)
{
    const qsizetype nameEnd = text.indexOf(u'|', at + kIdentificationHead.size());
    if (nameEnd < 0)
        return -1;
    const qsizetype addressEnd = text.indexOf(u'|', nameEnd + 1);
    if (addressEnd < 0 || !QStringView(text).sliced(addressEnd).startsWith(kIdentificationEnd))
        return -1;
    return addressEnd + kIdentificationEnd.size();
}

// Framed messages back to back ("...#~~#..."), cut where one ends and the next begins; each part starts with "~#"
// and ends with "#~", as the read did.
QStringList cutFramed(const QString& read)
{
    QStringList parts;
    qsizetype start = 0;
    // One pass over the text for every meeting point "#~~#" (a flood of frames holds a quarter of a million to the
    // megabyte, and a search set up afresh at each of them would cost more than the cut).
    const QChar* text = read.constData();
    for (qsizetype i = 0; i + 3 < read.size(); ++i) {
        if (text[i] != u'#' || text[i + 1] != u'~' || text[i + 2] != u'~' || text[i + 3] != u'#')
            continue;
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

QString UnframedChat(const QString& text)
{
    const auto touching = [](QChar a, QChar b) { return (a == u'~' && b == u'#') || (a == u'#' && b == u'~'); };
    QString out;
    out.reserve(text.size() + 8);
    if (text.startsWith(u'#'))
        out += u' ';
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && touching(text.at(i - 1), text.at(i)))
            out += u' ';
        out += text.at(i);
    }
    return out;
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
    // Commands only when the read is nothing but whole framed messages back to back: any text outside them makes
    // the whole read chat, so that a chat text ending like a command never runs it.
    if (!IsFramed(read))
        return {read};
    return cutFramed(read);
}

QStringList SplitReceivedFromWorkstation(const QString& read)
{
    // The identifications are cut out wherever the stream put them; each text between two of them (before the first,
    // after the last) is read as if it had come alone: chat, or framed messages back to back.
    const auto between = [](const QString& text) { return IsFramed(text) ? cutFramed(text) : QStringList{text}; };
    QStringList parts;
    qsizetype taken = 0;
    for (qsizetype at = read.indexOf(kIdentificationHead); at >= 0; at = read.indexOf(kIdentificationHead, at)) {
        const qsizetype end = identificationEnd(read, at);
        if (end < 0) {
            at += kIdentificationHead.size();
            continue;
        }
        if (at > taken)
            parts += between(read.sliced(taken, at - taken));
        parts << read.sliced(at, end - at);
        taken = at = end;
    }
    if (taken == 0)
        return between(read);
    if (taken < read.size())
        parts += between(read.sliced(taken));
    return parts;
}

} // namespace common::Protocol
