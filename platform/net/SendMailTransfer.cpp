// The mail component's sending: libcurl's SMTP client on a thread of its own, its events handed to the component's
// thread, and Cancel, which shuts the transfer's connections from the component's thread: the client waits on them
// for the server's replies without calling back (the reply to the message's end among them), and is woken at once.
#include "platform/net/SendMail.h"

#include "platform/net/SmtpJob.h"
#include "platform/runtime/Error.h"

#include <QMetaObject>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the client's callbacks are handed: the job, and how to tell a new percentage.
struct Upload {
    SmtpJob& job;
    std::function<void(int)> progress;
};

// Hands an event to the job's owner on its own thread; nothing once the owner has gone.
void tell(SmtpJob& job, std::function<void(SendMail&)> event)
{
    const std::lock_guard lock(job.guard);
    if (SendMail* owner = job.owner)
        QMetaObject::invokeMethod(
            owner, [owner, event = std::move(event)] { event(*owner); }, Qt::QueuedConnection);
}

// The transfer's connections are opened and closed here, so that a cancel knows which to shut; none is opened once
// the sending is cancelled.
curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address)
{
    SmtpJob& job = static_cast<Upload*>(user)->job;
    const std::lock_guard lock(job.guard);
    if (job.cancelled)
        return CURL_SOCKET_BAD;
    const curl_socket_t s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s != CURL_SOCKET_BAD)
        job.sockets.push_back(s);
    return s;
}

int closeSocket(void* user, curl_socket_t s)
{
    SmtpJob& job = static_cast<Upload*>(user)->job;
    const std::lock_guard lock(job.guard);
    std::erase(job.sockets, s);
    return ::close(s);
}

size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    SmtpJob& job = static_cast<Upload*>(user)->job;
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), job.message.size() - job.sent);
    memcpy(buffer, job.message.constData() + job.sent, size_t(n));
    job.sent += n;
    return size_t(n);
}

// Called by the client at least about once a second, also while the server keeps silent: a cancel ends the
// transfer here.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* up = static_cast<Upload*>(user);
    SmtpJob& job = up->job;
    const int percent = job.message.isEmpty() ? 100 : int(job.sent * 100 / job.message.size());
    if (percent != job.percent) {
        job.percent = percent;
        up->progress(percent);
    }
    return job.cancelled ? 1 : 0;
}

void applyOptions(CURL* curl, Upload& up, curl_slist* recipients, char* error)
{
    SmtpJob& job = up.job;
    curl_easy_setopt(curl, CURLOPT_URL, job.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, job.from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &up);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(job.message.size()));
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &up);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &up);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &up);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // A login goes out only over an encrypted connection, also a user name without a password: with one to give,
    // a server that cannot encrypt gets nothing at all; without one, the mail is encrypted where the server offers
    // it.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(job.login ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!job.authorities.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, job.authorities.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.minutes * 60L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.minutes * 600L);
    if (job.login) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, job.user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, job.password.constData());
    }
}

// Why a transfer failed, in the operator's words where the client's would not do.
QString failureReason(CURLcode rc, const SmtpJob& job, const char* error)
{
    // Once the whole message is out, the server may hold it although its answer never came.
    if (job.cancelled && !job.message.isEmpty() && job.sent >= job.message.size())
        return QStringLiteral(
            "The sending was cancelled after the whole message was sent; the mail server may have delivered it.");
    if (job.cancelled)
        return QStringLiteral("The sending was cancelled.");
    if (rc == CURLE_USE_SSL_FAILED)
        return QStringLiteral("The mail server %1 offers no encrypted connection (TLS). The login goes over an "
                              "encrypted connection only, so nothing was sent.")
            .arg(job.server);
    if (rc == CURLE_FAILED_INIT)
        return QStringLiteral("The mail client could not start.");
    return QString::fromLocal8Bit(error[0] ? error : curl_easy_strerror(rc));
}

} // namespace

SendMail::~SendMail()
{
    if (m_job) {
        const std::lock_guard lock(m_job->guard);
        m_job->owner = nullptr;
    }
    Cancel();
}

void SendMail::post(std::function<void()> event)
{
    QMetaObject::invokeMethod(this, std::move(event), Qt::QueuedConnection);
}

void SendMail::Send()
{
    if (m_job) {
        post([this] { Q_EMIT SendFailed(QStringLiteral("A mail is being sent already.")); });
        return;
    }
    std::shared_ptr<SmtpJob> job;
    try {
        job = prepareJob();
    } catch (const Error& e) {
        post([this, why = e.description()] { Q_EMIT SendFailed(why); });
        return;
    }
    // Only a mail that can go keeps its settings: never a server text with a login in it.
    if (m_persistent)
        keepSettings();
    globalInit();
    job->owner = this;
    m_job = job;
    // The thread keeps its job and ends by itself: no window ever waits for it.
    std::thread([job] { transfer(job); }).detach();
}

void SendMail::Cancel()
{
    if (!m_job)
        return;
    m_job->cancelled = true;
    // The client may be waiting on a connection for a reply that never comes: shut, it ends the wait at once.
    const std::lock_guard lock(m_job->guard);
    for (const int s : m_job->sockets)
        ::shutdown(s, SHUT_RDWR);
}

void SendMail::transfer(const std::shared_ptr<SmtpJob>& shared)
{
    SmtpJob& job = *shared;
    char error[CURL_ERROR_SIZE] = {};
    CURLcode rc = CURLE_FAILED_INIT;
    if (CURL* curl = curl_easy_init()) {
        curl_slist* recipients = nullptr;
        for (const QByteArray& r : job.recipients)
            recipients = curl_slist_append(recipients, r.constData());
        Upload up{job, [&job](int percent) { tell(job, [percent](SendMail& m) { Q_EMIT m.Progress(percent); }); }};
        applyOptions(curl, up, recipients, error);
        // Tried again while the server refuses the connection, up to the attempts the mail allows.
        for (int attempt = 1; attempt <= job.attempts && !job.cancelled; ++attempt) {
            tell(job, [server = job.server](SendMail& m) {
                Q_EMIT m.Status(QStringLiteral("Connecting to %1").arg(server));
            });
            job.sent = 0;
            rc = curl_easy_perform(curl);
            if (rc != CURLE_COULDNT_CONNECT)
                break;
        }
        curl_slist_free_all(recipients);
        curl_easy_cleanup(curl);
    }
    const QString reason = rc == CURLE_OK ? QString() : failureReason(rc, job, error);
    tell(job, [rc, reason](SendMail& m) { m.finishSending(int(rc), reason); });
}

void SendMail::finishSending(int code, const QString& reason)
{
    const int percent = m_job ? m_job->percent : -1;
    m_job.reset();
    if (code == CURLE_OK) {
        if (percent != 100)
            Q_EMIT Progress(100);
        Q_EMIT Status(QStringLiteral("Mail sent"));
        Q_EMIT SendSuccesful();
        return;
    }
    Q_EMIT Status(QStringLiteral("Mail not sent"));
    Q_EMIT SendFailed(reason);
}

} // namespace platform
