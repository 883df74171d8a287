/*
 * Turns a set of loosely typed mail settings into a checked SMTP job. prepareJob is where the
 * steps meet: it checks the server text, has composeMessage build headers and then body, and
 * copies envelope, login and limits into the job, so that the job holds its own values instead of
 * reading the settings. The helpers at the top do the checking and encoding, and end in refuse,
 * which raises an error, as soon as a value cannot go into a mail. The settings file path and the
 * certificate path are shared by all SendMail objects of the process, while the settings belong to
 * each object.
 */
#include "platform/net/SendMail.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/net/SmtpJob.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QUuid>

namespace platform {

namespace {

const QString kSource = QStringLiteral("SendMail");

// Returned by reference, so that setStoreFile writes the same string storeFile reads. Empty means
// that the default file is used.
QString& storePath()
{
    static QString path;
    return path;
}

QString& trustedCertificates()
{
    static QString path;
    return path;
}

// Never returns, and the checks rely on it: the code after a call to it takes the value as good
// without an else or a return.
[[noreturn]] void refuse(const QString& reason)
{
    Error::raise(ErrNo::InvalidProcedureCall, kSource, reason);
}

// A header field takes no line break: one typed or pasted would start a header of its own.
QString headerText(const QString& value, const char* field)
{
    if (value.contains(u'\r') || value.contains(u'\n'))
        refuse(QStringLiteral("The %1 must be on one line.").arg(QString::fromLatin1(field)));
    return value;
}

// Printable ASCII only, 0x20 to 0x7E, so a tab or another control character counts as not plain
// too. Empty text is plain, which makes an empty subject go out as an empty field.
bool plainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Text that is not plain ASCII goes into a header as an encoded word.
QByteArray encodedWord(const QString& text)
{
    if (plainAscii(text))
        return text.toLatin1();
    // For example "é" is the bytes C3 A9 in UTF-8 and goes out as =?UTF-8?B?w6k=?=.
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// One address: a local part and a domain around a single "@", with nothing that would make it two addresses (a
// comma, a semicolon), a display name or a route; no blanks.
bool oneMailAddress(const QString& address)
{
    static const QString special = QStringLiteral(",;:<>()[]\\\"");
    const qsizetype at = address.indexOf(u'@');
    // A missing "@" gives -1 and a leading one 0, so one test refuses both; the others refuse an
    // empty domain and a second "@".
    if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0)
        return false;
    for (QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || special.contains(c))
            return false;
    return true;
}

// Gives "addr" alone, or the display name followed by "<addr>". Blanks and line breaks around
// either value are trimmed before the check, so only a break inside it is refused. The field text
// serves only the error messages.
QByteArray mailbox(const QString& address, const QString& name, const char* field)
{
    const QString addr = headerText(address.trimmed(), field);
    if (!oneMailAddress(addr))
        refuse(QStringLiteral("The %1 is not a mail address: %2").arg(QString::fromLatin1(field), addr));
    const QString display = headerText(name.trimmed(), field);
    if (display.isEmpty())
        return addr.toLatin1();
    // An encoded word stands without quotes, since mail readers do not decode one inside a quoted
    // string.
    if (!plainAscii(display))
        return encodedWord(display) + " <" + addr.toLatin1() + '>';
    QString quoted = display;
    // Backslashes first: done second, this step would also double the ones just put before the
    // quotes. The name A "B" becomes "A \"B\"".
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + "\" <" + addr.toLatin1() + '>';
}

// The server text as the SMTP client takes it. A user name or password in it would go to the server outside the
// login's rules, and be kept and shown with the server's name: it is refused, as is any other scheme than SMTP's.
QByteArray smtpUrl(const QString& text)
{
    const QString server = text.trimmed();
    if (server.isEmpty())
        refuse(QStringLiteral("No SMTP server was given."));
    if (server.contains(u'@'))
        refuse(QStringLiteral("The SMTP server is given with a user name or password in it: give them under Login "
                              "Authorization, never in the server's name."));
    const qsizetype scheme = server.indexOf(QStringLiteral("://"));
    const QString name = scheme < 0 ? QString() : server.left(scheme).toLower();
    const QString host = server.mid(scheme < 0 ? 0 : scheme + 3).section(u'/', 0, 0);
    bool plain = host.size() > 0 && (scheme < 0 || name == QLatin1String("smtp") || name == QLatin1String("smtps"));
    // Looks at the whole text and not just the host, because the whole text is returned. Blanks,
    // control characters and backslashes are refused.
    for (QChar c : server)
        plain = plain && c.unicode() > 0x20 && c.unicode() != 0x7F && c != u'\\';
    if (!plain)
        refuse(QStringLiteral("The SMTP server must be a host name or address, with smtp:// or smtps:// before it at "
                              "most."));
    return (scheme < 0 ? QStringLiteral("smtp://") + server : server).toUtf8();
}

// Brings every kind of line end to CR LF by way of a single LF. The CR LF pairs have to go first:
// if lone CRs were replaced before them, each pair would become two line breaks.
QByteArray crlf(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t.toUtf8().replace("\n", "\r\n");
}

// Lines of at most 76 characters, each ended by CR LF. 57 bytes fill one line exactly; 100 bytes
// give 136 characters, a line of 76 and one of 60. Empty data gives no line at all.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// Takes a value from 0 to 63. Zero would be a blank by the sum and is written as a backquote, so
// that no line depends on blanks that may be lost at its end. A full line's length of 45 becomes
// "M".
char uuChar(int six)
{
    return six == 0 ? '`' : char(six + 32);
}

// The classic UU encoding: 45 bytes a line, each line led by its length. The name stays on the "begin" line: a
// control character or line separator of it goes as "_".
QByteArray uuencode(const QString& name, const QByteArray& data)
{
    QString oneLine = name;
    for (QChar& c : oneLine)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'_';
    QByteArray out = "begin 644 " + oneLine.toUtf8() + "\r\n";
    for (qsizetype i = 0; i < data.size(); i += 45) {
        const QByteArray chunk = data.mid(i, 45);
        out += uuChar(int(chunk.size()));
        for (qsizetype j = 0; j < chunk.size(); j += 3) {
            // Bytes past the end of the chunk count as zero, so the last group always has four
            // characters; the length at the head of the line tells a decoder how many bytes are
            // real.
            const auto b = [&](qsizetype k) { return k < chunk.size() ? quint8(chunk[k]) : quint8(0); };
            // Three bytes make 24 bits, cut into four sixes from the top. "Cat" is 43 61 74 in
            // hex, which gives 16, 54, 5 and 52, so its line reads #0V%T with the length in front.
            const quint32 v = (b(j) << 16) | (b(j + 1) << 8) | b(j + 2);
            for (int s = 18; s >= 0; s -= 6)
                out += uuChar(int((v >> s) & 0x3F));
        }
        out += "\r\n";
    }
    // The backquote line has length zero and closes the data. Empty data gives just this after the
    // "begin" line.
    return out + "`\r\nend\r\n";
}

struct MailAttachment {
    QString name;
    QByteArray data;
};

// Reads each file whole into memory, in the order given, and gives up at the first one that fails.
// Only the file name is kept, so the sender's folders do not show in the mail.
QList<MailAttachment> readMailAttachments(const QStringList& paths)
{
    QList<MailAttachment> files;
    for (const QString& path : paths) {
        QFile f(path);
        // The file kind is tested before opening, so a folder or a pipe is refused without being
        // opened.
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
            refuse(QStringLiteral("The attachment %1 cannot be read.").arg(path));
        files.append({QFileInfo(path).fileName(), f.readAll()});
    }
    return files;
}

// An attachment as a MIME part, its name quoted and encoded where it is not plain ASCII.
QByteArray attachmentPart(const MailAttachment& file)
{
    QString quoted = file.name;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    const QByteArray name = '"' + encodedWord(quoted) + '"';
    // The part ends with the CR LF of the last base64 line, which lets the caller put the next
    // boundary straight behind it.
    return "Content-Type: application/octet-stream; name=" + name +
           "\r\nContent-Disposition: attachment; filename=" + name + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           base64Lines(file.data);
}

} // namespace

// Settings without a default here stay invalid variants, which read as empty text.
SendMail::SendMail(QObject* parent) : QObject(parent)
{
    m_values[ConnectAttempts] = 1;
    m_values[ConnectTimeout] = 1;
    m_values[Delimiter] = QStringLiteral(";");
    m_values[EncodeType] = 0;
    m_values[Priority] = 3;
    for (Setting s : {AsHTML, ReturnReceipt, Login})
        m_values[s] = false;
}

// An index outside the array is ignored. Values are stored unchecked; what is wrong with them
// comes out when the message or the job is made.
void SendMail::set(Setting setting, const QVariant& value)
{
    if (setting >= 0 && setting < SettingCount)
        m_values[setting] = value;
}

// Switching on overwrites server, sender, names, encoding and login flag when a settings file
// exists, so values meant to win must be set afterwards. Switching off changes no setting.
void SendMail::setPersistentSettings(bool on)
{
    m_persistent = on;
    if (on)
        readKeptSettings();
}

QString SendMail::storeFile()
{
    return storePath().isEmpty() ? App::file(QStringLiteral("\\Data\\SendMail.ini")) : storePath();
}

void SendMail::setStoreFile(const QString& path)
{
    storePath() = path;
}

void SendMail::setTrustedCertificates(const QString& pemFile)
{
    trustedCertificates() = pemFile;
}

// Keys and number forms must match readKeptSettings. The login flag is written as 1 or 0 because
// it is read back as a number, where the text "true" would count as 0.
void SendMail::keepSettings() const
{
    QSettings store(storeFile(), QSettings::IniFormat);
    store.setValue(QStringLiteral("Server"), m_values[SMTPHost].toString());
    store.setValue(QStringLiteral("From"), m_values[From].toString());
    store.setValue(QStringLiteral("FromName"), m_values[FromDisplayName].toString());
    store.setValue(QStringLiteral("UserName"), m_values[UserName].toString());
    store.setValue(QStringLiteral("EncodeType"), m_values[EncodeType].toInt());
    store.setValue(QStringLiteral("Login"), m_values[Login].toBool() ? 1 : 0);
}

void SendMail::readKeptSettings()
{
    // Without a file the present settings stay. With one, a missing key does replace its setting,
    // by empty text or 0.
    if (!QFileInfo::exists(storeFile()))
        return;
    QSettings store(storeFile(), QSettings::IniFormat);
    m_values[SMTPHost] = store.value(QStringLiteral("Server")).toString();
    // A server kept by an older version with a login in its name: neither shown nor kept any longer.
    if (m_values[SMTPHost].toString().contains(u'@')) {
        m_values[SMTPHost] = QString();
        store.remove(QStringLiteral("Server"));
    }
    m_values[From] = store.value(QStringLiteral("From")).toString();
    m_values[FromDisplayName] = store.value(QStringLiteral("FromName")).toString();
    m_values[UserName] = store.value(QStringLiteral("UserName")).toString();
    // Any kept value other than 1 falls back to 0, MIME.
    m_values[EncodeType] = store.value(QStringLiteral("EncodeType"), 0).toInt() == 1 ? 1 : 0;
    m_values[Login] = store.value(QStringLiteral("Login"), 0).toInt() != 0;
}

// Splits any list setting, attachment paths included, and drops blank entries: "a@x; ;b@y" gives
// two.
QStringList SendMail::addresses(Setting setting) const
{
    QString delimiter = m_values[Delimiter].toString();
    // Splitting by empty text would cut between all characters, so an emptied delimiter counts as
    // a semicolon.
    if (delimiter.isEmpty())
        delimiter = QStringLiteral(";");
    QStringList out;
    for (const QString& a : m_values[setting].toString().split(delimiter))
        if (!a.trimmed().isEmpty())
            out << a.trimmed();
    return out;
}

// SettingCount as the name setting means that there is no display name; it must not be used as an
// index, being one past the end of the array.
QList<QByteArray> SendMail::mailboxes(Setting addressSetting, Setting nameSetting, const char* field) const
{
    QList<QByteArray> boxes;
    const QStringList all = addresses(addressSetting);
    for (int i = 0; i < all.size(); ++i)
        boxes << mailbox(all[i], i == 0 && nameSetting != SettingCount ? m_values[nameSetting].toString() : QString(),
                         field);
    return boxes;
}

// Returns the header lines without the blank line that ends a header block, since composeBody goes
// on with the Content-Type header. Date and Message-ID are made anew at each call, so two calls
// never give the same message.
QByteArray SendMail::composeHeaders() const
{
    QByteArray h;
    h += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    if (sender().isEmpty())
        refuse(QStringLiteral("No sender address was given."));
    // Kept for reuse, as the receipt headers below name the same mailbox.
    const QList<QByteArray> from = {mailbox(sender(), m_values[FromDisplayName].toString(), "sender")};
    h += "From: " + from.first() + "\r\n";
    if (const QString reply = m_values[ReplyTo].toString().trimmed(); !reply.isEmpty())
        h += "Reply-To: " + mailbox(reply, QString(), "reply address") + "\r\n";
    const QList<QByteArray> to = mailboxes(Recipient, RecipientDisplayName, "recipient");
    if (!to.isEmpty())
        h += "To: " + to.join(", ") + "\r\n";
    const QList<QByteArray> cc = mailboxes(CC, CCDisplayName, "copy recipient");
    if (!cc.isEmpty())
        h += "Cc: " + cc.join(", ") + "\r\n";
    mailboxes(BCC, SettingCount, "blind-copy recipient"); // checked; the blind copies get no header
    h += "Subject: " + encodedWord(headerText(m_values[Subject].toString(), "subject")) + "\r\n";
    const QString organization = headerText(m_values[Organization].toString().trimmed(), "organization");
    if (!organization.isEmpty())
        h += "Organization: " + encodedWord(organization) + "\r\n";
    h += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@marlbeck>\r\n";
    // Any value other than 1 or 5 goes out as normal, including 2, 4 and text that is no number.
    switch (m_values[Priority].toInt()) {
    case 1:
        h += "X-Priority: 1 (Highest)\r\nImportance: High\r\n";
        break;
    case 5:
        h += "X-Priority: 5 (Lowest)\r\nImportance: Low\r\n";
        break;
    default:
        h += "X-Priority: 3 (Normal)\r\nImportance: Normal\r\n";
        break;
    }
    if (m_values[ReturnReceipt].toBool())
        h += "Disposition-Notification-To: " + from.first() + "\r\nReturn-Receipt-To: " + from.first() + "\r\n";
    return h + "MIME-Version: 1.0\r\n";
}

QByteArray SendMail::composeBody() const
{
    const QList<MailAttachment> files = readMailAttachments(addresses(Attachments));
    const QByteArray type = m_values[AsHTML].toBool() ? "text/html" : "text/plain";
    const QByteArray text = crlf(m_values[Message].toString());
    // UU-encoded files simply follow the text in one body, each after a line break so that "begin"
    // starts a line. There are no MIME parts here, so no boundary is needed.
    if (m_values[EncodeType].toInt() == 1) {
        QByteArray body = text;
        for (const MailAttachment& f : files)
            body += "\r\n" + uuencode(f.name, f.data);
        return "Content-Type: " + type + "; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + body;
    }
    const QByteArray textPart =
        "Content-Type: " + type + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Lines(text);
    if (files.isEmpty())
        return textPart;
    // The boundary cannot turn up inside the encoded contents: base64 has neither "-" nor "_", and
    // both the text and the files go as base64 in this form.
    const QByteArray boundary = "=_Marlbeck_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray body = "This is a message with attachments in MIME format.\r\n";
    body += "--" + boundary + "\r\n" + textPart;
    for (const MailAttachment& f : files)
        body += "--" + boundary + "\r\n" + attachmentPart(f);
    body += "--" + boundary + "--\r\n";
    return "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n" + body;
}

// Not split at the delimiter: "a@x;b@y" stays whole and is refused as an address, where a
// recipient list would give two.
QString SendMail::sender() const
{
    return m_values[From].toString().trimmed();
}

// The order decides which fault is told first: the server, then headers and attachments, and the
// lack of any recipient last. The composing also checks each address before it goes into the
// envelope here.
std::shared_ptr<SmtpJob> SendMail::prepareJob() const
{
    auto job = std::make_shared<SmtpJob>();
    job->url = smtpUrl(m_values[SMTPHost].toString());
    job->server = m_values[SMTPHost].toString().trimmed();
    job->message = composeMessage();
    // The envelope names all three lists, which is how blind copies get the mail without a header.
    // A mail with only copy recipients is accepted.
    const QStringList recipients = addresses(Recipient) + addresses(CC) + addresses(BCC);
    if (recipients.isEmpty())
        refuse(QStringLiteral("No recipient address was given."));
    job->from = '<' + sender().toUtf8() + '>';
    for (const QString& r : recipients)
        job->recipients << '<' + r.toUtf8() + '>';
    job->login = m_values[Login].toBool();
    job->user = m_values[UserName].toString().toUtf8();
    job->password = m_values[Password].toString().toUtf8();
    job->authorities = QFile::encodeName(trustedCertificates());
    // Zero, a negative number or text that is no number becomes 1, so there is at least one
    // attempt and one minute.
    job->minutes = std::max(1, m_values[ConnectTimeout].toInt());
    job->attempts = std::max(1, m_values[ConnectAttempts].toInt());
    return job;
}

QByteArray SendMail::composeMessage() const
{
    // The headers first: their faults are reported before an attachment's.
    const QByteArray headers = composeHeaders();
    return headers + composeBody();
}

} // namespace platform
