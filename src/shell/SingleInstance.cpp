#include "shell/SingleInstance.h"

#include "shell/HandOverMessage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#include <sys/socket.h>

namespace {

// What the socket holds for the program before it reads: a message comes in pieces this big.
constexpr qint64 kReadPiece = 64 * 1024;
// A later start writes its files at once: a connection still open after this is dropped.
constexpr int kReadMilliseconds = 30000;
// The running program's answer once it has taken the files.
constexpr char kTaken = 'T';

QString userServerName()
{
    // The runtime folder belongs to the user alone, so the name is per user.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("lumetra.socket"));
}

}  // namespace

int SingleInstance::handOverMilliseconds = 5000;

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), mName(serverName.isEmpty() ? userServerName() : serverName)
{
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::Start(const QStringList& files)
{
    // Two starts at the same moment must not both find nobody and take the name in turn.
    QLockFile lock(mName + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // A lock held past the wait is another start stuck: better to go on than not to start.
    // The holder may wait to connect, then for the answer.
    lock.tryLock(3 * handOverMilliseconds);
    if (HandOver(files))
        return Role::HandedOver;
    return Listen() ? Role::Running : Role::Alone;
}

bool SingleInstance::HandOver(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(mName);
    if (!socket.waitForConnected(handOverMilliseconds))
        return false;
    const QDeadlineTimer deadline(handOverMilliseconds);
    socket.write(HandOverMessage::Encode(files));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    // The files count as handed over only once the running program says it took them.
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    char answer = 0;
    if (socket.getChar(&answer))
        return answer == kTaken;
    // No answer in time: the program is busy or on its way out. Once reading is shut, an
    // answer it sends fails on its side; one sent before is still here to read.
    const int descriptor = int(socket.socketDescriptor());
    if (descriptor < 0)
        return false;
    ::shutdown(descriptor, SHUT_RD);
    return ::recv(descriptor, &answer, 1, MSG_DONTWAIT) == 1 && answer == kTaken;
}

bool SingleInstance::Answer(int descriptor)
{
    // Written past the socket's buffer, so that its failure is known now: it fails exactly
    // when the later start has stopped waiting.
    return descriptor >= 0 && ::send(descriptor, &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
}

void SingleInstance::Stop()
{
    if (!mServer)
        return;
    // Closing the server frees the name and drops the connections not yet read.
    mServer->close();
    for (QLocalSocket* socket : mServer->findChildren<QLocalSocket*>())
        socket->abort();
    mServer->deleteLater();
    mServer = nullptr;
}

void SingleInstance::Resume()
{
    if (mServer)
        return;
    QLockFile lock(mName + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.tryLock(3 * handOverMilliseconds);
    QLocalSocket probe;
    probe.connectToServer(mName);
    if (probe.waitForConnected(handOverMilliseconds))
        return; // a later start runs meanwhile and has the name
    Listen();
}

bool SingleInstance::Listen()
{
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered on the name: a socket left there is the remains of a crash.
    QLocalServer::removeServer(mName);
    if (!mServer->listen(mName)) {
        delete mServer;
        mServer = nullptr;
        return false;
    }
    connect(mServer, &QLocalServer::newConnection, this, &SingleInstance::Receive);
    return true;
}

void SingleInstance::Receive()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->setReadBufferSize(kReadPiece);
        QTimer::singleShot(kReadMilliseconds, socket, &QLocalSocket::abort);
        // Each piece is read once, into the message; more than a message holds ends it.
        const auto message = std::make_shared<HandOverMessage>();
        const auto read = [this, socket, message] {
            HandOverMessage::State state = HandOverMessage::State::Reading;
            while (state == HandOverMessage::State::Reading && socket->bytesAvailable() > 0)
                state = message->Take(socket->read(kReadPiece));
            if (state == HandOverMessage::State::Reading)
                return;
            // Whatever follows the message is not read.
            socket->disconnect(this);
            const bool taken = state == HandOverMessage::State::Complete && Answer(int(socket->socketDescriptor()));
            socket->abort();
            if (taken)
                emit FilesHandedOver(message->Files());
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}
