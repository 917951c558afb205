#include "SingleInstance.h"

#include "LaunchRequestReader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <memory>
#include <unistd.h>

namespace quillmere {

namespace {

QString defaultDirectory() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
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
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto reader = std::make_shared<LaunchRequestReader>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
                switch (reader->take(socket->readAll())) {
                case LaunchRequestReader::Heard::reopen:
                    Q_EMIT reopenRequested();
                    socket->disconnectFromServer();
                    break;
                case LaunchRequestReader::Heard::refused:
                    socket->abort();
                    break;
                case LaunchRequestReader::Heard::nothing:
                    break;
                }
            });
        }
    });
}

SingleInstance::~SingleInstance() {
    if (server_.isListening()) {
        server_.close();
    }
}

bool SingleInstance::claim() {
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never stale while its owner lives, however long that is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // The lock is ours, so a socket left there belongs to a process that is gone.
    QLocalServer::removeServer(socketPath_);
    server_.listen(socketPath_);
    return true;
}

bool SingleInstance::handOver(int timeoutMilliseconds) {
    const QDeadlineTimer deadline(timeoutMilliseconds);
    // The running instance may still be starting: try until it listens.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            socket.write(LaunchRequestReader::reopenRequest.toByteArray());
            const bool sent =
                socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
            // Wait for the answer (it hangs up) so the request is not lost with us.
            socket.waitForDisconnected(static_cast<int>(deadline.remainingTime()));
            return sent;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
}

} // namespace quillmere
