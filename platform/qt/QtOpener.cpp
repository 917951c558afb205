/*
 * Checks a location before handing it to the desktop, and reports false when it is malformed, has
 * no handler or does not exist.
 */
#include "QtOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace quillmere {

namespace {

// Web and file locations always have a handler on a desktop; any other scheme
// needs an application registered for it.
bool hasHandler(const QString& scheme) {
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return true;
    }
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return false;
    }
    // Blocks the calling thread for at most two seconds; a query that fails or takes longer counts
    // as no handler.
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(2000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        return false;
    }
    // The query can succeed and print nothing when no application is registered, so the output
    // decides.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool QtOpener::openUrl(const std::string& url) {
    const QUrl location(QString::fromStdString(url), QUrl::StrictMode);
    // Local files are refused here; openFile takes them, after checking that they exist.
    if (!location.isValid() || location.scheme().isEmpty() || location.isLocalFile()) {
        return false;
    }
    if (!hasHandler(location.scheme())) {
        return false;
    }
    // The address travels as one fully encoded argument. An empty launcher, or one that could not
    // start the program, leads to QDesktopServices.
    if (launch_ && launch_("xdg-open", {location.toString(QUrl::FullyEncoded).toStdString()})) {
        return true;
    }
    return QDesktopServices::openUrl(location);
}

bool QtOpener::openFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

} // namespace quillmere
