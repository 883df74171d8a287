#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

class SendMail;

// What one sending of the mail component needs, taken from its settings before the sending thread starts: that
// thread reads only this, and the component's settings may change meanwhile.
struct SmtpJob {
    QByteArray url;  // "smtp://host[:port]" or "smtps://...", never with a login in it
    QString server;  // the server as the operator gave it, for the status
    QByteArray from; // "<address>"
    QList<QByteArray> recipients;
    QByteArray message;
    bool login = false;
    QByteArray user, password;
    QByteArray authorities; // a PEM file of trusted certificates, or empty for the system's
    long minutes = 1;       // to connect; ten times this for the whole transfer
    int attempts = 1;       // connections tried while the server refuses them

    std::atomic<bool> cancelled = false;
    // The transfer's own: how much of the message is out, and the last percentage told.
    qsizetype sent = 0;
    int percent = -1;

    // Shared by the sending thread and the component's, under the guard: the component the events go to (none once
    // it has gone), and the connections the transfer holds open, which a cancel shuts at once.
    std::mutex guard;
    SendMail* owner = nullptr;
    std::vector<int> sockets;
};

} // namespace platform
