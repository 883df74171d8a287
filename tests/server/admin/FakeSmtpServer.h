#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <thread>

namespace admin_tests {

// A mail server for one connection on 127.0.0.1, in a thread of the test process: it offers plain login, takes
// or refuses it, and keeps the envelope and the message it was given. With TLS it offers STARTTLS, under a
// certificate for 127.0.0.1 of its own (`certificateFile` writes it for the client to trust). A silent one takes the
// connection and never answers, as a mail server that hangs does, until the client gives up; one silent at the end
// takes the whole message and then never answers it.
class FakeSmtpServer {
public:
    enum Encryption { NoTls, StartTls };
    enum Greeting { Greets, Silent, SilentAtTheEnd };
    explicit FakeSmtpServer(bool acceptLogin, Encryption encryption = NoTls, Greeting greeting = Greets);
    ~FakeSmtpServer();

    // Writes the server's certificate into a PEM file at that path, for the client to trust; returns the path.
    static QString certificateFile(const QString& path);

    int port() const { return m_port; }
    // After the connection ended (call once the send returned).
    void finish();
    // Takes no further connection and waits for the one it has, if any, to end.
    void stop();

    QByteArray mailFrom;
    QList<QByteArray> recipients;
    QByteArray message;
    QByteArray login; // the decoded login the client gave, "\0user\0password"
    QByteArray clear; // every byte the client sent before encrypting, as it came
    bool encrypted = false;
    std::atomic<bool> connected = false;    // a client connected at all
    std::atomic<bool> messageEnded = false; // the client sent the message's end
    std::atomic<bool> clientLeft = false;   // the client closed the connection (or stalled for a minute)

private:
    void serve();
    bool m_acceptLogin;
    Encryption m_encryption;
    Greeting m_greeting;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace admin_tests
