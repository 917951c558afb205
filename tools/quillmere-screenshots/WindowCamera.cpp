/*
 * Photographs a window in three steps: check that it is visible, wait for a fresh frame, then let
 * animations finish before grabbing. Both waits run nested event loops, so other queued work can
 * run during a shot. Each call raises exactly one of the two counters.
 */
#include "WindowCamera.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

namespace quillmere {

namespace {

// Longer than the slowest entrance or state animation of any view.
constexpr int settleMilliseconds = 750;
constexpr int firstFrameTimeoutMilliseconds = 10000;

void wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitForFrame(QQuickWindow& window) {
    QEventLoop loop;
    bool drawn = false;
    // With the loop as context, the lambda runs in the loop's thread even when the frame is
    // swapped on a render thread.
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QTimer::singleShot(firstFrameTimeoutMilliseconds, &loop, &QEventLoop::quit);
    // Requests a repaint, since an idle window might not swap another frame before the timeout.
    window.update();
    loop.exec();
    QObject::disconnect(connection);
    return drawn;
}

} // namespace

bool WindowCamera::shoot(QQuickWindow& window, const QString& name) {
    const QString path = QDir(directory_).filePath(name + QStringLiteral(".png"));
    // Checked first, because a hidden window would otherwise cost the full ten-second wait.
    if (!window.isVisible()) {
        std::fprintf(stderr, "%s: the window is not shown\n", qPrintable(name));
        ++failures_;
        return false;
    }
    if (!waitForFrame(window)) {
        std::fprintf(stderr, "%s: the window never drew a frame\n", qPrintable(name));
        ++failures_;
        return false;
    }
    wait(settleMilliseconds);
    const QImage image = window.grabWindow();
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "%s: could not save %s\n", qPrintable(name), qPrintable(path));
        ++failures_;
        return false;
    }
    ++saved_;
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    return true;
}

} // namespace quillmere
