#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace quillmere {

namespace {

// A connection that sends no whole request by then is dropped.
constexpr int requestTimeout = 5000;

QString defaultDirectory() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

int remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

} // namespace

QString SingleInstance::displayKey(const QString& display) {
    QString key = display.trimmed();
    // Drop the screen number after the display number: ":0.1" is ":0".
    const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = key.indexOf(QLatin1Char('.'), colon + 1);
    if (colon >= 0 && dot > colon) {
        key.truncate(dot);
    }
    for (QChar& c : key) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-')) {
            c = QLatin1Char('_');
        }
    }
    return key.isEmpty() ? QStringLiteral("none") : key;
}

SingleInstance::SingleInstance(const QString& display, const QString& directory, QObject* parent)
    : QObject(parent) {
    const QString dir = directory.isEmpty() ? defaultDirectory() : directory;
    const QString name =
        QStringLiteral("quillmere-%1-%2")
            .arg(getuid())
            .arg(displayKey(display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display));
    lockPath_ = QDir(dir).filePath(name + QStringLiteral(".lock"));
    socketPath_ = QDir(dir).filePath(name + QStringLiteral(".socket"));
    logPath_ = QDir(dir).filePath(name + QStringLiteral(".log"));
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            serve(socket);
        }
    });
}

SingleInstance::~SingleInstance() {
    if (server_.isListening()) {
        server_.close();
    }
}

void SingleInstance::serve(QLocalSocket* socket) {
    socket->setReadBufferSize(qint64(maxRemoteRequestLength));
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(requestTimeout, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            // A full buffer without a line end is not a request.
            if (socket->bytesAvailable() >= qint64(maxRemoteRequestLength)) {
                socket->abort();
            }
            return;
        }
        QByteArray line = socket->readLine(qint64(maxRemoteRequestLength));
        line.chop(1);
        const auto command = decodeRequest(std::string_view(line.constData(), line.size()));
        const RemoteReply reply =
            !command
                ? RemoteReply{exitBadArgument, "the running Quillmere does not know this request\n"}
            : handler_ ? handler_(*command)
                       : RemoteReply{exitCommandFailed, "Quillmere is still starting\n"};
        const std::string bytes = encodeReply(reply);
        socket->write(bytes.data(), qint64(bytes.size()));
        // Out before anything the command set going (the end of the application) happens.
        socket->flush();
        socket->disconnectFromServer();
    });
}

bool SingleInstance::claim() {
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never stale while its owner lives, however long that is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    return true;
}

void SingleInstance::listen() {
    // The lock is ours, so a socket left there belongs to a process that is gone.
    QLocalServer::removeServer(socketPath_);
    server_.listen(socketPath_);
}

bool SingleInstance::isClaimed() const {
    if (lock_) {
        return true;
    }
    // Read, never taken: a probe that held the lock for a moment would turn
    // away an instance claiming it at that moment.
    const QLockFile probe(lockPath_);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!probe.getLockInfo(&pid, &host, &application) || pid <= 0) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::optional<RemoteReply> SingleInstance::send(const RemoteCommand& command,
                                                int timeoutMilliseconds) {
    const QDeadlineTimer deadline(timeoutMilliseconds);
    const std::string request = encodeRequest(command);
    // The running instance may still be starting: try until it listens.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(remaining(deadline))) {
            socket.write(request.data(), qint64(request.size()));
            if (!socket.waitForBytesWritten(remaining(deadline))) {
                return std::nullopt;
            }
            // The answer ends where the instance hangs up.
            QByteArray answer;
            while (socket.state() == QLocalSocket::ConnectedState &&
                   answer.size() <= qint64(maxRemoteReplyLength) && !deadline.hasExpired()) {
                socket.waitForReadyRead(remaining(deadline));
                answer += socket.readAll();
            }
            answer += socket.readAll();
            if (answer.isEmpty() && command.kind == RemoteCommand::Kind::reopen &&
                socket.state() == QLocalSocket::UnconnectedState) {
                // An instance of an earlier version hangs up without a word.
                return RemoteReply{};
            }
            return decodeReply(std::string_view(answer.constData(), answer.size()));
        }
        if (deadline.hasExpired()) {
            return std::nullopt;
        }
        QThread::msleep(20);
    }
}

bool SingleInstance::handOver(int timeoutMilliseconds) {
    const auto reply = send(RemoteCommand{}, timeoutMilliseconds);
    return reply && reply->status == 0;
}

} // namespace quillmere
