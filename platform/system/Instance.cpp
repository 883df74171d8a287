// The real running-instance check: a lock file per program and user, and a local socket of the same name
// on which the running instance listens for a second start's request to come to the front.
#include "platform/system/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>

#include <unistd.h>

namespace platform::system {

struct Instance::State {
    std::unique_ptr<QLockFile> lock;
    QPointer<QLocalServer> server;
    std::function<void()> handler;
};

namespace {

const QByteArray kActivate = "activate\n";

// One name per program and user, so that two users of one machine each run their own instance.
QString baseName(const QString& key)
{
    QString safe = key;
    for (QChar& c : safe)
        if (!c.isLetterOrNumber() && c != '-' && c != '_')
            c = '_';
    return QStringLiteral("cafe-%1-%2").arg(safe).arg(::getuid());
}

} // namespace

Instance::Instance() = default;
Instance::~Instance()
{
    release();
}

bool Instance::claim(const QString& key)
{
    if (!m_state)
        m_state = std::make_unique<State>();
    if (m_state->lock)
        return true;
    const QString name = baseName(key);
    auto lock = std::make_unique<QLockFile>(QDir::temp().filePath(name + ".lock"));
    lock->setStaleLockTime(0); // only a lock whose process has gone is stale, however old it is
    if (!lock->tryLock(0))
        return false;
    m_state->lock = std::move(lock);

    // We hold the lock, so a socket of that name is a leftover of a crashed run.
    QLocalServer::removeServer(name);
    m_state->server = new QLocalServer(QCoreApplication::instance());
    QLocalServer* server = m_state->server;
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine())
                    return;
                const bool activate = socket->readLine() == kActivate;
                socket->disconnectFromServer();
                if (activate && m_state && m_state->handler)
                    m_state->handler();
            });
        }
    });
    server->listen(name); // without the socket a second start still sees the lock; it only cannot activate us
    return true;
}

bool Instance::activateRunning(const QString& key)
{
    QLocalSocket socket;
    socket.connectToServer(baseName(key));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

void Instance::setActivationHandler(std::function<void()> handler)
{
    if (!m_state)
        m_state = std::make_unique<State>();
    m_state->handler = std::move(handler);
}

void Instance::release()
{
    if (!m_state)
        return;
    delete m_state->server.data();
    m_state->server.clear();
    if (m_state->lock)
        m_state->lock->unlock();
    m_state->lock.reset();
}

} // namespace platform::system
