/*
 * Keeps one running copy per user and application folder by way of a local socket. serverName
 * derives the socket name, listen claims it for the running copy, and handOver lets a later start
 * ask that copy to come forward. The exchange is one line each way: a raise request, then an ok
 * answer, after which the running copy emits activationRequested.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcApp, "chronoleaf.app")

namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaiseAnswer[] = "ok\n";

// This goes into the socket name so that two users of the same folder get different sockets. On
// Unix it is the numeric user id, elsewhere the USERNAME variable.
QString userId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &appFolder)
{
    // The folder is made absolute and cleaned first, so different spellings of one folder give one
    // name. Only the first 16 hex digits of its SHA-256 are kept.
    const QString folder = QDir::cleanPath(QFileInfo(appFolder).absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QStringLiteral("chronoleaf-%1-%2").arg(userId(), QString::fromLatin1(digest));
    // The runtime folder belongs to the user alone; nobody else can put a
    // file of this name there first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without a usable runtime folder the bare name is returned, and QLocalServer and QLocalSocket
    // place it in their default location.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(name);
    return name;
}

bool SingleInstance::handOver(const QString &name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // A timeout at connecting, writing or reading counts as nobody answering.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Reading loops until a whole line is there, since the answer may arrive in pieces.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    // Only the exact ok line counts as a hand-over.
    return socket.readLine() == kRaiseAnswer;
}

bool SingleInstance::listen(const QString &name)
{
    // The server is made once; a later listen call reuses it.
    if (!m_server) {
        m_server = new QLocalServer(this);
        // UserAccessOption limits the socket to the current user.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answerConnection);
    }
    // Listening with access options replaces whatever file has the name,
    // a live copy's socket included: make sure nobody answers there first.
    QLocalSocket probe;
    probe.connectToServer(name);
    // A copy that answers within 500 ms keeps the name, and this one then runs without listening.
    if (probe.waitForConnected(500))
        return false;
    // A file a crashed copy left behind.
    QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return true;
    qCWarning(lcApp) << "cannot listen for a second start:" << m_server->errorString();
    return false;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::answerConnection()
{
    // Every pending connection is taken at once, and each socket deletes itself when the peer
    // disconnects.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial request stays buffered until the rest of its line arrives.
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            // Any other line closes the connection without an answer.
            if (request != kRaiseRequest) {
                socket->disconnectFromServer();
                return;
            }
            qCInfo(lcApp) << "a second start asked this copy to come to the front";
            // The answer is sent before the signal, so the second start can end without waiting
            // for the window to come forward.
            socket->write(kRaiseAnswer);
            socket->flush();
            emit activationRequested();
        });
    }
}
