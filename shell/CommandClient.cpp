#include "CommandClient.h"

#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace quillmere {

namespace {

constexpr const char* startedForCommandVariable = "QUILLMERE_STARTED_FOR_COMMAND";
// A loaded machine may take a while to bring the tray and the guard up.
constexpr int startTimeout = 30000;
// Once the lock is held, the instance answers within this.
constexpr int answerTimeout = 5000;
constexpr int exitNotRunning = 3;

bool processGone(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The last thing an instance that ended at its start said, without its name.
QString lastWords(const QString& path) {
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> lines = log.read(64 * 1024).trimmed().split('\n');
    QString last = QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last()).trimmed();
    if (last.startsWith(QStringLiteral("Quillmere: "))) {
        last.remove(0, 11);
    }
    return last;
}

void print(const RemoteReply& reply) {
    if (reply.text.empty()) {
        return;
    }
    if (reply.status == 0) {
        std::fwrite(reply.text.data(), 1, reply.text.size(), stdout);
    } else {
        std::fprintf(stderr, "quillmere: %s", reply.text.c_str());
    }
}

} // namespace

CommandClient::CommandClient(QString executable) : executable_(std::move(executable)) {}

bool CommandClient::startedForCommand() {
    const bool started = qEnvironmentVariableIsSet(startedForCommandVariable);
    // Not passed on to what the instance opens.
    qunsetenv(startedForCommandVariable);
    return started;
}

int CommandClient::run(const RemoteCommand& command) {
    SingleInstance instance;
    std::optional<RemoteReply> reply;
    bool started = false;
    if (instance.isClaimed()) {
        reply = instance.send(command, answerTimeout);
        if (!reply) {
            std::fputs("quillmere: Quillmere runs but does not answer\n", stderr);
            return exitCommandFailed;
        }
    } else if (command.kind == RemoteCommand::Kind::status) {
        std::fputs(command.json ? "{\"running\":false}\n" : "Quillmere is not running\n", stdout);
        return std::fflush(stdout) == 0 ? exitNotRunning : exitCommandFailed;
    } else if (command.kind == RemoteCommand::Kind::quit) {
        return 0;
    } else {
        QString problem;
        reply = startAndSend(command, problem);
        if (!reply) {
            std::fprintf(stderr, "quillmere: cannot start Quillmere: %s\n", qPrintable(problem));
            return exitCommandFailed;
        }
        started = true;
    }
    print(*reply);
    // A refused command changes nothing, not even whether Quillmere runs.
    if (started && reply->status == exitBadArgument) {
        RemoteCommand quit;
        quit.kind = RemoteCommand::Kind::quit;
        instance.send(quit, answerTimeout);
    }
    if (std::fflush(stdout) != 0) {
        return exitCommandFailed;
    }
    return reply->status;
}

std::optional<RemoteReply> CommandClient::startAndSend(const RemoteCommand& command,
                                                       QString& problem) {
    SingleInstance instance;
    QProcess process;
    process.setProgram(executable_);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(startedForCommandVariable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // What it says goes where a later look finds it; a terminal or a pipe
    // given to this short-lived process would be held open by it.
    process.setStandardErrorFile(instance.logPath());
    process.setWorkingDirectory(QStringLiteral("/"));
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        problem = QStringLiteral("%1 does not run").arg(executable_);
        return std::nullopt;
    }
    const QDeadlineTimer deadline(startTimeout);
    while (!deadline.hasExpired()) {
        if (instance.isClaimed()) {
            // Ours, or another started at the same moment: either answers.
            if (auto reply = instance.send(command, answerTimeout)) {
                return reply;
            }
        }
        if (processGone(pid) && !instance.isClaimed()) {
            const QString said = lastWords(instance.logPath());
            // Nothing of an instance that never ran stays behind.
            QFile::remove(instance.logPath());
            problem = said.isEmpty() ? QStringLiteral("it ended at once") : said;
            return std::nullopt;
        }
        QThread::msleep(20);
    }
    problem = QStringLiteral("it did not answer within %1 seconds").arg(startTimeout / 1000);
    return std::nullopt;
}

} // namespace quillmere
