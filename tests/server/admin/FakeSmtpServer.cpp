#include "tests/server/admin/FakeSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace admin_tests {

namespace {

class Line {
public:
    explicit Line(int fd) : m_fd(fd) {}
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
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) // a client that stalls for a minute is gone
                return false;
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }
    void write(const QByteArray& text) { ::send(m_fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL); }

private:
    int m_fd;
    QByteArray m_buffer;
};

} // namespace

FakeSmtpServer::FakeSmtpServer(bool acceptLogin) : m_acceptLogin(acceptLogin)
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
    ::shutdown(m_listener, SHUT_RDWR);
    finish();
    ::close(m_listener);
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
    Line io(fd);
    io.write("220 fake.test ESMTP\r\n");
    QByteArray line;
    while (io.read(line)) {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("EHLO")) {
            io.write("250-fake.test\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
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
            io.write("250 OK queued\r\n");
        } else if (upper == "QUIT") {
            io.write("221 Bye\r\n");
            break;
        } else {
            io.write("250 OK\r\n");
        }
    }
    ::close(fd);
}

} // namespace admin_tests
