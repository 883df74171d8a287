#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

namespace platform {

struct SmtpJob;

// The mail component: it is given a mail's settings one by one, composes the message (headers, text, attachments
// as MIME parts or UU-encoded blocks, priority and receipt headers) and sends it through the SMTP client of
// libcurl on a thread of its own: encrypted (TLS) where the server offers it, and only encrypted when it logs in.
// It reports through four events, always on the thread it belongs to, so that a slow server holds up nothing
// else; a cancel shuts the connection at once, whatever the server is doing, and nothing ever waits for the thread.
// With its persistent settings switched on it keeps the server, sender, user name, encoding and login flag between runs
// (never the password) in a small settings file.
class SendMail : public QObject {
    Q_OBJECT
public:
    // The settings, in the order the mail window writes them.
    enum Setting {
        ConnectAttempts, // connections tried before the send fails (a refused connection sends nothing)
        ConnectTimeout,  // minutes to wait for the server to answer
        Delimiter,       // separates several addresses in one setting
        SMTPHost,        // "host" or "host:port", smtp:// or smtps:// before it at most; port 25 when none is given
        From,            // one address
        FromDisplayName,
        Recipient,
        RecipientDisplayName,
        CC,
        CCDisplayName,
        BCC,
        ReplyTo, // one address
        Subject,
        Message,
        Attachments,  // paths separated by the delimiter
        AsHTML,       // the text is HTML
        Organization, // an Organization header when not empty
        EncodeType,   // 0 MIME, 1 UUEncode
        Priority,     // 1 high, 3 normal, 5 low
        ReturnReceipt,
        Login, // log in with the user name and password
        UserName,
        Password,
        SettingCount
    };

    explicit SendMail(QObject* parent = nullptr);
    // A sending under way is cancelled; its thread ends on its own and tells nothing more.
    ~SendMail() override;

    virtual void set(Setting setting, const QVariant& value);
    QVariant value(Setting setting) const { return m_values[setting]; }
    // Switched on, the kept settings are read back at once and written at every send.
    virtual void setPersistentSettings(bool on);
    bool PersistentSettings() const { return m_persistent; }

    // Starts sending the mail and returns: the outcome arrives later as SendSuccesful or SendFailed, with Status and
    // Progress on the way. A mail that cannot go (no server, a login in the server's name, a faulty address) ends
    // the same way, and nothing leaves.
    virtual void Send();
    // Ends the sending under way at once, its connection shut, and it then fails as cancelled; nothing when none is.
    virtual void Cancel();
    bool Sending() const { return bool(m_job); }

    // The message as it goes out, headers and body with CR LF line ends; raises error 5 with the reason when a
    // setting cannot go into a message (a line break in a header field, a faulty address, an attachment that cannot
    // be read).
    QByteArray composeMessage() const;

    // Where the kept settings lie (the program's data folder unless a test chooses).
    static QString storeFile();
    static void setStoreFile(const QString& path);
    // The certificates a server's must come from, in one PEM file; none set: the system's (tests choose their own).
    static void setTrustedCertificates(const QString& pemFile);

Q_SIGNALS:
    void Progress(qint32 lPercentComplete);
    void SendFailed(const QString& Explanation);
    void SendSuccesful();
    void Status(const QString& Status);

private:
    QStringList addresses(Setting setting) const;
    // The mailboxes of an address setting for a header field, the first with its display name when one is given.
    QList<QByteArray> mailboxes(Setting addressSetting, Setting nameSetting, const char* field) const;
    QByteArray composeHeaders() const;
    // From the Content-Type header on: the text and the attachments.
    QByteArray composeBody() const;
    void keepSettings() const;
    void readKeptSettings();
    // The sender: one address, taken whole.
    QString sender() const;
    // What one sending needs, taken from the settings on this thread; raises error 5 when the mail cannot go.
    std::shared_ptr<SmtpJob> prepareJob() const;
    // On the sending thread: the transfer, its events handed to the thread of the job's owner while it has one.
    static void transfer(const std::shared_ptr<SmtpJob>& job);
    // Hands an event to this object's thread.
    void post(std::function<void()> event);
    // On this object's thread, once the transfer has ended: the outcome is told.
    void finishSending(int code, const QString& reason);

    std::array<QVariant, SettingCount> m_values;
    bool m_persistent = false;
    std::shared_ptr<SmtpJob> m_job;
};

} // namespace platform
