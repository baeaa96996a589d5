/*
 * Lets a second start pass its documents to the instance already running, over a local socket. The
 * sender connects, writes one encoded message and disconnects; the disconnect marks the end of the
 * message. The listening side gathers the bytes in a property on each socket and decodes them only
 * once the sender is gone, then emits either the paths or a reason for refusal. Receiving depends
 * on a running event loop, while sending blocks with timeouts.
 */
#include "platform/instance/SingleInstance.h"

#include "platform/instance/HandOverMessage.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 2000;
const char* const kBufferProperty = "quillmarHandOver";

} // namespace

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(serverName)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    // The user id keeps users apart: id 1000 gives "quillmar-1000", placed inside the runtime
    // folder when there is one.
    const QString name = QStringLiteral("quillmar-%1").arg(::getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        return QDir(runtime).filePath(name);
    }
    return name;
}

bool SingleInstance::sendToRunning(const QStringList& paths, QString* error) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        if (error) {
            *error = socket.errorString();
        }
        return false;
    }
    const QByteArray message = HandOverMessage::encode(paths);
    socket.write(message);
    bool sent = true;
    // The timeout applies to each round of writing, not to the whole message, so a slow but moving
    // transfer goes on.
    while (sent && socket.bytesToWrite() > 0) {
        sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kConnectTimeoutMs);
    }
    if (!sent && error) {
        *error = socket.errorString();
    }
    // True means the bytes were written, not that the receiver accepted the list; no reply is
    // sent.
    return sent;
}

bool SingleInstance::listen(QString* error)
{
    // With access options Qt binds aside and renames over the name, which would
    // take the name from a live instance; so ask first whether one answers.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    const bool answered = probe.waitForConnected(kConnectTimeoutMs);
    probe.abort();
    if (answered) {
        if (error) {
            *error = tr("Another Quillmar already listens on \"%1\".").arg(m_serverName);
        }
        return false;
    }
    // What is left is a socket nobody answers on, left by a crash.
    QLocalServer::removeServer(m_serverName);
    // A failed attempt to listen leaves its server object behind, and the next call replaces it
    // here.
    delete m_server;
    m_server = new QLocalServer(this);
    // Must be set before listen, which creates the socket with access for this user only.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        if (error) {
            *error = tr("Could not listen on \"%1\": %2").arg(m_serverName, m_server->errorString());
        }
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied. Each socket
    // gets 10 s (2000 ms times 5) in total, and its timer goes away with it.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // A sender that stays connected without finishing is dropped.
        QTimer::singleShot(kConnectTimeoutMs * 5, socket, &QLocalSocket::abort);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Bytes that arrived with the disconnect are fetched before the buffer is looked at.
        // deleteLater is needed because the socket is still emitting this signal.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            read(socket);
            const QByteArray message = socket->property(kBufferProperty).toByteArray();
            socket->deleteLater();
            if (socket->property("quillmarOverflow").toBool()) {
                Q_EMIT messageRejected(tr("The documents handed over are too large a message."));
                return;
            }
            QStringList paths;
            QString error;
            if (HandOverMessage::decode(message, &paths, &error)) {
                Q_EMIT pathsReceived(paths);
            } else {
                Q_EMIT messageRejected(error);
            }
        });
    }
}

void SingleInstance::read(QLocalSocket* socket)
{
    // Read no more than a message may hold; a sender that goes on is cut off.
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    // The extra byte tells a full message from one too long: with 200000 bytes held, up to 62145
    // more are read, and reaching 262145 means overflow.
    buffer += socket->read(HandOverMessage::kMaxBytes + 1 - buffer.size());
    socket->setProperty(kBufferProperty, buffer);
    if (buffer.size() > HandOverMessage::kMaxBytes) {
        // Set before abort, which can run the disconnected handler at once, and that handler
        // checks this flag.
        socket->setProperty("quillmarOverflow", true);
        socket->abort();
    }
}
