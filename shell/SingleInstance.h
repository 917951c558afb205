#pragma once

#include "RemoteCommand.h"

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {

// One Quillmere per user and X display. The first process holds a lock and
// listens on a local socket next to it; a later one finds the lock taken and
// sends the first, over that socket, one request (show the main window, or a
// command), which the first answers with the exit status and text the later
// one ends with.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<RemoteReply(const RemoteCommand&)>;

    // The lock and socket live in directory (the user's runtime directory
    // when empty) under names derived from display ($DISPLAY when empty).
    explicit SingleInstance(const QString& display = QString(),
                            const QString& directory = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; false when another instance holds it.
    bool claim();
    // Once the handler can answer: later processes reach this one from now on.
    void listen();
    // Whether a process holds the lock now (a running or starting instance).
    bool isClaimed() const;
    // What answers the requests that arrive; without one they are refused.
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // From a later process: sends the request and waits for the answer,
    // trying until the running instance listens. Nothing when it could not
    // be reached in time.
    std::optional<RemoteReply> send(const RemoteCommand& command, int timeoutMilliseconds = 3000);
    // Asks the running instance to show its window; false when it could not be reached.
    bool handOver(int timeoutMilliseconds = 3000);

    QString socketPath() const { return socketPath_; }
    // Where an instance started for a command writes what it has to say.
    QString logPath() const { return logPath_; }
    // "localhost:10.0" -> "localhost_10"; the screen number names the same server.
    static QString displayKey(const QString& display);

private:
    void serve(class QLocalSocket* socket);

    QString lockPath_;
    QString socketPath_;
    QString logPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    Handler handler_;
};

} // namespace quillmere
