#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace quillmere {

// One Quillmere per user and X display. The first process holds a lock and
// listens on a local socket next to it; a later one finds the lock taken and
// asks the first, over that socket, to show its main window.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // The lock and socket live in directory (the user's runtime directory
    // when empty) under names derived from display ($DISPLAY when empty).
    explicit SingleInstance(const QString& display = QString(),
                            const QString& directory = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens; false when another instance holds it.
    bool claim();
    // From a later process: asks the running instance to show its window.
    // False when it could not be reached.
    bool handOver(int timeoutMilliseconds = 3000);

    QString socketPath() const { return socketPath_; }
    // "localhost:10.0" -> "localhost_10"; the screen number names the same server.
    static QString displayKey(const QString& display);

Q_SIGNALS:
    // A later launch asked for the main window.
    void reopenRequested();

private:
    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

} // namespace quillmere
