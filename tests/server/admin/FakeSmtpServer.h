#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <thread>

namespace admin_tests {

// A mail server for one connection on 127.0.0.1, in a thread of the test process: it offers plain login, takes
// or refuses it, and keeps the envelope and the message it was given. With TLS it offers STARTTLS, under a
// certificate for 127.0.0.1 of its own (`certificateFile` writes it for the client to trust).
class FakeSmtpServer {
public:
    enum Encryption { NoTls, StartTls };
    explicit FakeSmtpServer(bool acceptLogin, Encryption encryption = NoTls);
    ~FakeSmtpServer();

    // Writes the server's certificate into a PEM file at that path, for the client to trust; returns the path.
    static QString certificateFile(const QString& path);

    int port() const { return m_port; }
    // After the connection ended (call once the send returned).
    void finish();

    QByteArray mailFrom;
    QList<QByteArray> recipients;
    QByteArray message;
    QByteArray login; // the decoded login the client gave, "\0user\0password"
    QByteArray clear; // every byte the client sent before encrypting, as it came
    bool encrypted = false;

private:
    void serve();
    bool m_acceptLogin;
    Encryption m_encryption;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace admin_tests
