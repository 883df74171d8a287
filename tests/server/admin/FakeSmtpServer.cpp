#include "tests/server/admin/FakeSmtpServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace admin_tests {

namespace {

// A self-signed certificate for 127.0.0.1 (valid until 2126) and its key, made for these tests only.
const char kCertificate[] = "-----BEGIN CERTIFICATE-----\n"
                            "MIIDJzCCAg+gAwIBAgIUaHv4djdoDJBrqutgEoP5g5XMcdswDQYJKoZIhvcNAQEL\n"
                            "BQAwFDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMzA3MjAxMVoYDzIxMjYx\n"
                            "MTE5MDcyMDExWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwggEiMA0GCSqGSIb3DQEB\n"
                            "AQUAA4IBDwAwggEKAoIBAQDQ8WmUKpO2oYTLNuGnjXTy7ORTFeBLTpwf2vJUpsgu\n"
                            "nrKygEJwn0rLYiH0uAfjJfaQzNrBfgCECMvNmfEvJce8saXtwQxoauxLKKZUSaE6\n"
                            "YwCgpBYqzbTjTaNQzKugv6xtatPkFQLtr5pq1FPCHnarLaH+Wx4Tj1HBP6l6JRuf\n"
                            "BUiNpdWfjESS8NpfRLZHZ99GfWwHUXgZAEqnssNOh/AQiK/SKcTACuodfkqSgbkY\n"
                            "uGDQsuULbJ4opBsTu1/OIOLW376Xh21oldBAr7GTM98yz7dkSNnu+nG+Q7v/xt3+\n"
                            "67gK4PcGveF7UsOAeava5h4azf/kIXs5aC1vc62sRTKXAgMBAAGjbzBtMB0GA1Ud\n"
                            "DgQWBBSdqt8QU1pRd8irODc+uMaE1Ry3ljAfBgNVHSMEGDAWgBSdqt8QU1pRd8ir\n"
                            "ODc+uMaE1Ry3ljAPBgNVHRMBAf8EBTADAQH/MBoGA1UdEQQTMBGHBH8AAAGCCWxv\n"
                            "Y2FsaG9zdDANBgkqhkiG9w0BAQsFAAOCAQEAskw+ACFrokYCTA8ZnGQ2L5Ubw88G\n"
                            "kTZ7B5eujTuiZeXHNaJYz3Ek5EWc6O8BDhZVHfY/B7BN+J2Dep4ZsJgHxAK5p/xU\n"
                            "ptN7Rt/BokMKxRQpNmpdoNf7EX24rlln5ZBigJiQkRtKeL31pV7ZP5+e0LJX8mdy\n"
                            "rx87hByexy0x230G3Us//25gH3DtLnX09eNn7DA4sSCnLaxWZKMcoL3FInVf+1Jr\n"
                            "EuD3UNOlJbSKtsvDWSZ36kfdcPNW4RLhm5wP3KL8JLfC1C2DCQR5JAaAddeDQCDP\n"
                            "fB9eGQN29lVZozFMu2HCMWpLocrBb5YvwRzhArCfg5EHGAN918/Sc+Eu9Q==\n"
                            "-----END CERTIFICATE-----\n";
const char kKey[] = "-----BEGIN RSA PRIVATE KEY-----\n"
                    "MIIEogIBAAKCAQEA0PFplCqTtqGEyzbhp4108uzkUxXgS06cH9ryVKbILp6ysoBC\n"
                    "cJ9Ky2Ih9LgH4yX2kMzawX4AhAjLzZnxLyXHvLGl7cEMaGrsSyimVEmhOmMAoKQW\n"
                    "Ks20402jUMyroL+sbWrT5BUC7a+aatRTwh52qy2h/lseE49RwT+peiUbnwVIjaXV\n"
                    "n4xEkvDaX0S2R2ffRn1sB1F4GQBKp7LDTofwEIiv0inEwArqHX5KkoG5GLhg0LLl\n"
                    "C2yeKKQbE7tfziDi1t++l4dtaJXQQK+xkzPfMs+3ZEjZ7vpxvkO7/8bd/uu4CuD3\n"
                    "Br3he1LDgHmr2uYeGs3/5CF7OWgtb3OtrEUylwIDAQABAoIBAE4mZY96J1qxagpa\n"
                    "Iie51IrCCRp8fbKdGe8eRPJdmVU6nWr/ZxpZsi+FKl8ucCDJQ8JgJNgnaUj5Q0VI\n"
                    "9Xllf6I3rfDR+nKZv3zTHPc8vPWqLwNmrDXhT+2Oze18SBttZbBdOxi9tSUyv6aC\n"
                    "eTuLimY3QLZy3TqCqhkGVzzs4TpmIaDwtrQAabpl24XficPk+Wvs2oIJE37zDEqe\n"
                    "7K1quWIwbgCFkU7iLQYk1eLdPoBNefYrIV79038U/qvIdCOKGPFgpNcsx0+Hctui\n"
                    "9MxJsTHct6xIdXAehBDyr3sMXlsswme+oIzZUkJHap3T/36O4zdADQkYyeBdhukU\n"
                    "1u6WOe0CgYEA9qsoY05WnVA5u0DMNqptWQK1JzfSK1dMPoOyMve7mOfFPPnFwRec\n"
                    "J0bN2GBK5YaAzrJZNKsK/pGc+DWPL20A0bG1cGuroRpaaB8xF7dyK/q0Iyjhu3cY\n"
                    "9GGDdw4536egW5LlnVYDaKqrp4DkX70+iJmaOFciLe6gJ/U+2RVwsXMCgYEA2Njn\n"
                    "hsTUfQtLkYWHK52Y9jjFleFq7d2JAbH55c0VgsHVMhMCmlg8bHSyq5ZPWtI4oh3h\n"
                    "Idx0gBvITfdFyttS7taKEO6AOnDtqle6+KHLYwGSaBIw109FavdYhdfbEOd1E9lE\n"
                    "8ut7AozTHAxMEXwOV2kYdLck+58D/xRaH+OAIU0CgYAh+dNXUlwF0R4Sl8tJIFJt\n"
                    "dz0CiOLPC3g6CCPMd2kEl7AIRRMjFKBynIMP8bt/P/aQAerdoU2jYOUxHxd43dfG\n"
                    "CmdGc94xE5MuUlWNwbvdKOwVB7WH/9CVILVd+byo/MrOsj4kXMudaBy6trs+IK/z\n"
                    "WszuQ7o2f27Z8iLU/eoG1wKBgGb8VLEfx97/P0uEhBbFyUCe48/z98myXgAtG4b1\n"
                    "KJMqJWubta/B2iiUH8r4HwX+MyFjWWmwfq/dAfttRXs7QJ7nyziRXNrkiStOcSDm\n"
                    "Dmcd9v9wLDwFjO1pPWSLiKH1mxfrJyDLj2c9pIF8oZ/oMBN5eUDtPiY2djpt2wOs\n"
                    "E009AoGAPsGXb3TjQlnyEOBSOohiDOoNKHPiMTSvvtolKFePs8bbkGw3AGJjCZn7\n"
                    "ZbwIQn9bfuqiSlPli0bE5r8mct4/pe5MjqVqSQsYB2n3QgqnQKrOPtUJcsEtndFo\n"
                    "kyaa1SwrpPt/PISt56/7BVUUbH9SfkzjlrI3T4Tkg2bTEies1Uc=\n"
                    "-----END RSA PRIVATE KEY-----\n";

class Line {
public:
    explicit Line(int fd, QByteArray& clear) : m_fd(fd), m_clear(clear) {}
    // One line without its CR LF; false when the client went away.
    bool read(QByteArray& line)
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end >= 0) {
                line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                return true;
            }
            if (m_tls) {
                if (m_tls->bytesAvailable() == 0 && !m_tls->waitForReadyRead(60000))
                    return false;
                m_buffer.append(m_tls->readAll());
                continue;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) // a client that stalls for a minute is gone
                return false;
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
            m_clear.append(chunk, n);
        }
    }
    void write(const QByteArray& text)
    {
        if (m_tls) {
            m_tls->write(text);
            m_tls->waitForBytesWritten(60000);
            return;
        }
        ::send(m_fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
    }
    // The server's side of STARTTLS: the rest of the conversation is encrypted.
    bool encrypt()
    {
        m_tls = std::make_unique<QSslSocket>();
        m_tls->setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
        m_tls->setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Rsa));
        if (!m_tls->setSocketDescriptor(::dup(m_fd)))
            return false;
        m_tls->startServerEncryption();
        return m_tls->waitForEncrypted(60000);
    }

private:
    int m_fd;
    QByteArray& m_clear;
    QByteArray m_buffer;
    std::unique_ptr<QSslSocket> m_tls;
};

} // namespace

QString FakeSmtpServer::certificateFile(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(kCertificate);
    return path;
}

FakeSmtpServer::FakeSmtpServer(bool acceptLogin, Encryption encryption, Greeting greeting)
    : m_acceptLogin(acceptLogin), m_encryption(encryption), m_greeting(greeting)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listener, 1);
    socklen_t len = sizeof addr;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

FakeSmtpServer::~FakeSmtpServer()
{
    stop();
    ::close(m_listener);
}

void FakeSmtpServer::stop()
{
    ::shutdown(m_listener, SHUT_RDWR);
    finish();
}

void FakeSmtpServer::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

void FakeSmtpServer::serve()
{
    pollfd p{m_listener, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0)
        return;
    const int fd = ::accept(m_listener, nullptr, nullptr);
    if (fd < 0)
        return;
    connected = true;
    Line io(fd, clear);
    QByteArray line;
    if (m_greeting == Silent) {
        io.read(line); // nothing comes before the greeting: this waits until the client goes
        clientLeft = true;
        ::close(fd);
        return;
    }
    io.write("220 fake.test ESMTP\r\n");
    while (io.read(line)) {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("EHLO")) {
            const bool offer = m_encryption == StartTls && !encrypted;
            io.write(QByteArray("250-fake.test\r\n") + (offer ? "250-STARTTLS\r\n" : "") +
                     "250-AUTH PLAIN\r\n250 8BITMIME\r\n");
        } else if (upper == "STARTTLS" && m_encryption == StartTls && !encrypted) {
            io.write("220 2.0.0 Ready to start TLS\r\n");
            encrypted = io.encrypt();
            if (!encrypted)
                break;
        } else if (upper.startsWith("AUTH PLAIN")) {
            QByteArray credentials = line.mid(11).trimmed();
            if (credentials.isEmpty()) {
                io.write("334 \r\n");
                if (!io.read(credentials))
                    break;
            }
            login = QByteArray::fromBase64(credentials);
            io.write(m_acceptLogin ? "235 2.7.0 Accepted\r\n" : "535 5.7.8 Authentication credentials invalid\r\n");
        } else if (upper.startsWith("MAIL FROM:")) {
            mailFrom = line.mid(10).trimmed();
            io.write("250 OK\r\n");
        } else if (upper.startsWith("RCPT TO:")) {
            recipients << line.mid(8).trimmed();
            io.write("250 OK\r\n");
        } else if (upper == "DATA") {
            io.write("354 End data with <CR><LF>.<CR><LF>\r\n");
            while (io.read(line) && line != ".")
                message += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
            messageEnded = true;
            if (m_greeting == SilentAtTheEnd)
                break;
            io.write("250 OK queued\r\n");
        } else if (upper == "QUIT") {
            io.write("221 Bye\r\n");
            break;
        } else {
            io.write("250 OK\r\n");
        }
    }
    // Silent at the end: nothing more until the client goes.
    while (m_greeting == SilentAtTheEnd && io.read(line)) {
    }
    clientLeft = true;
    ::close(fd);
}

} // namespace admin_tests
