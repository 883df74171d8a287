#include "platform/net/SendMail.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QUuid>

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

const QString kSource = QStringLiteral("SendMail");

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
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray mailbox(const QString& address, const QString& name, const char* field)
{
    const QString addr = headerText(address.trimmed(), field);
    if (addr.contains(u'<') || addr.contains(u'>') || addr.contains(u' '))
        refuse(QStringLiteral("The %1 is not a mail address: %2").arg(QString::fromLatin1(field), addr));
    const QString display = headerText(name.trimmed(), field);
    if (display.isEmpty())
        return addr.toLatin1();
    if (!plainAscii(display))
        return encodedWord(display) + " <" + addr.toLatin1() + '>';
    QString quoted = display;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + "\" <" + addr.toLatin1() + '>';
}

QByteArray crlf(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t.toUtf8().replace("\n", "\r\n");
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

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
            const auto b = [&](qsizetype k) { return k < chunk.size() ? quint8(chunk[k]) : quint8(0); };
            const quint32 v = (b(j) << 16) | (b(j + 1) << 8) | b(j + 2);
            for (int s = 18; s >= 0; s -= 6)
                out += uuChar(int((v >> s) & 0x3F));
        }
        out += "\r\n";
    }
    return out + "`\r\nend\r\n";
}

struct Upload {
    QByteArray message;
    qsizetype sent = 0;
    SendMail* mail = nullptr;
    int percent = -1;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), up->message.size() - up->sent);
    memcpy(buffer, up->message.constData() + up->sent, size_t(n));
    up->sent += n;
    return size_t(n);
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* up = static_cast<Upload*>(user);
    const int percent = up->message.isEmpty() ? 100 : int(up->sent * 100 / up->message.size());
    if (percent != up->percent) {
        up->percent = percent;
        Q_EMIT up->mail->Progress(percent);
    }
    return 0;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct MailAttachment {
    QString name;
    QByteArray data;
};

QList<MailAttachment> readMailAttachments(const QStringList& paths)
{
    QList<MailAttachment> files;
    for (const QString& path : paths) {
        QFile f(path);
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
    return "Content-Type: application/octet-stream; name=" + name +
           "\r\nContent-Disposition: attachment; filename=" + name + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           base64Lines(file.data);
}

// What one sending gives the SMTP client; curl reads it while the transfer runs, so it lives as long as that.
struct SmtpRequest {
    QByteArray url, from, user, password, authorities;
    curl_slist* recipients = nullptr;
    bool login = false;
    long minutes = 1;
    char error[CURL_ERROR_SIZE] = {};

    SmtpRequest(const SendMail& mail, const QString& sender, const QStringList& to)
    {
        QString host = mail.value(SendMail::SMTPHost).toString().trimmed();
        if (!host.contains(QStringLiteral("://")))
            host.prepend(QStringLiteral("smtp://"));
        url = host.toUtf8();
        from = '<' + sender.toUtf8() + '>';
        for (const QString& r : to)
            recipients = curl_slist_append(recipients, ('<' + r.toUtf8() + '>').constData());
        user = mail.value(SendMail::UserName).toString().toUtf8();
        password = mail.value(SendMail::Password).toString().toUtf8();
        authorities = QFile::encodeName(trustedCertificates());
        login = mail.value(SendMail::Login).toBool();
        minutes = std::max(1, mail.value(SendMail::ConnectTimeout).toInt());
    }
    ~SmtpRequest() { curl_slist_free_all(recipients); }
    SmtpRequest(const SmtpRequest&) = delete;
    SmtpRequest& operator=(const SmtpRequest&) = delete;

    void apply(CURL* curl, Upload& up)
    {
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
        curl_easy_setopt(curl, CURLOPT_READDATA, &up);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(up.message.size()));
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &up);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        // A password goes out only over an encrypted connection: with one to give, a server that cannot encrypt
        // gets nothing at all; without one, the mail is encrypted where the server offers it.
        const bool secret = login && !password.isEmpty();
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(secret ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        if (!authorities.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.constData());
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, minutes * 60L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, minutes * 600L);
        if (login) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
    }
};

// The transfer, tried again while the server refuses the connection, up to the attempts the mail allows.
CURLcode performSmtpAttempts(CURL* curl, Upload& up)
{
    SendMail& mail = *up.mail;
    CURLcode rc = CURLE_OK;
    const int attempts = std::max(1, mail.value(SendMail::ConnectAttempts).toInt());
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        Q_EMIT mail.Status(QStringLiteral("Connecting to %1").arg(mail.value(SendMail::SMTPHost).toString().trimmed()));
        up.sent = 0;
        rc = curl_easy_perform(curl);
        if (rc != CURLE_COULDNT_CONNECT)
            break;
    }
    return rc;
}

void reportSendOutcome(SendMail& mail, CURLcode rc, const char* error, int percent)
{
    if (rc == CURLE_OK) {
        if (percent != 100)
            Q_EMIT mail.Progress(100);
        Q_EMIT mail.Status(QStringLiteral("Mail sent"));
        Q_EMIT mail.SendSuccesful();
        return;
    }
    const QString reason =
        rc == CURLE_USE_SSL_FAILED
            ? QStringLiteral("The mail server %1 offers no encrypted connection (TLS). The password goes over an "
                             "encrypted connection only, so nothing was sent.")
                  .arg(mail.value(SendMail::SMTPHost).toString().trimmed())
            : QString::fromLocal8Bit(error[0] ? error : curl_easy_strerror(rc));
    Q_EMIT mail.Status(QStringLiteral("Mail not sent"));
    Q_EMIT mail.SendFailed(reason);
}

} // namespace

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

void SendMail::set(Setting setting, const QVariant& value)
{
    if (setting >= 0 && setting < SettingCount)
        m_values[setting] = value;
}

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
    if (!QFileInfo::exists(storeFile()))
        return;
    QSettings store(storeFile(), QSettings::IniFormat);
    m_values[SMTPHost] = store.value(QStringLiteral("Server")).toString();
    m_values[From] = store.value(QStringLiteral("From")).toString();
    m_values[FromDisplayName] = store.value(QStringLiteral("FromName")).toString();
    m_values[UserName] = store.value(QStringLiteral("UserName")).toString();
    m_values[EncodeType] = store.value(QStringLiteral("EncodeType"), 0).toInt() == 1 ? 1 : 0;
    m_values[Login] = store.value(QStringLiteral("Login"), 0).toInt() != 0;
}

QStringList SendMail::addresses(Setting setting) const
{
    QString delimiter = m_values[Delimiter].toString();
    if (delimiter.isEmpty())
        delimiter = QStringLiteral(";");
    QStringList out;
    for (const QString& a : m_values[setting].toString().split(delimiter))
        if (!a.trimmed().isEmpty())
            out << a.trimmed();
    return out;
}

QList<QByteArray> SendMail::mailboxes(Setting addressSetting, Setting nameSetting, const char* field) const
{
    QList<QByteArray> boxes;
    const QStringList all = addresses(addressSetting);
    for (int i = 0; i < all.size(); ++i)
        boxes << mailbox(all[i], i == 0 && nameSetting != SettingCount ? m_values[nameSetting].toString() : QString(),
                         field);
    return boxes;
}

QByteArray SendMail::composeHeaders() const
{
    QByteArray h;
    h += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    const QList<QByteArray> from = mailboxes(From, FromDisplayName, "sender");
    if (from.isEmpty())
        refuse(QStringLiteral("No sender address was given."));
    h += "From: " + from.first() + "\r\n";
    const QList<QByteArray> reply = mailboxes(ReplyTo, SettingCount, "reply address");
    if (!reply.isEmpty())
        h += "Reply-To: " + reply.first() + "\r\n";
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
    const QByteArray boundary = "=_Marlbeck_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray body = "This is a message with attachments in MIME format.\r\n";
    body += "--" + boundary + "\r\n" + textPart;
    for (const MailAttachment& f : files)
        body += "--" + boundary + "\r\n" + attachmentPart(f);
    body += "--" + boundary + "--\r\n";
    return "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n" + body;
}

QByteArray SendMail::composeMessage() const
{
    // The headers first: their faults are reported before an attachment's.
    const QByteArray headers = composeHeaders();
    return headers + composeBody();
}

void SendMail::Send()
{
    if (m_persistent)
        keepSettings();
    Upload up;
    up.mail = this;
    try {
        if (m_values[SMTPHost].toString().trimmed().isEmpty())
            refuse(QStringLiteral("No SMTP server was given."));
        up.message = composeMessage();
    } catch (const Error& e) {
        Q_EMIT SendFailed(e.description());
        return;
    }
    const QStringList recipients = addresses(Recipient) + addresses(CC) + addresses(BCC);
    if (recipients.isEmpty()) {
        Q_EMIT SendFailed(QStringLiteral("No recipient address was given."));
        return;
    }

    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        Q_EMIT SendFailed(QStringLiteral("The mail client could not start."));
        return;
    }
    SmtpRequest request(*this, addresses(From).value(0), recipients);
    request.apply(curl, up);
    const CURLcode rc = performSmtpAttempts(curl, up);
    curl_easy_cleanup(curl);
    reportSendOutcome(*this, rc, request.error, up.percent);
}

} // namespace platform
