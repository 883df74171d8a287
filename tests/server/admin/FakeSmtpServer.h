#pragma once

#include <QByteArray>
#include <QList>

#include <thread>

namespace admin_tests {

// A mail server for one connection on 127.0.0.1, in a thread of the test process: it offers plain login, takes
// or refuses it, and keeps the envelope and the message it was given.
class FakeSmtpServer {
public:
    explicit FakeSmtpServer(bool acceptLogin);
    ~FakeSmtpServer();

    int port() const { return m_port; }
    // After the connection ended (call once the send returned).
    void finish();

    QByteArray mailFrom;
    QList<QByteArray> recipients;
    QByteArray message;
    QByteArray login; // the decoded login the client gave, "\0user\0password"

private:
    void serve();
    bool m_acceptLogin;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace admin_tests
