#pragma once

#include <QString>
#include <utility>

class QQuickWindow;

namespace quillmere {

// Waits until a shown window has drawn itself and its animations have ended,
// then saves what it shows, transparency included.
class WindowCamera {
public:
    explicit WindowCamera(QString directory) : directory_(std::move(directory)) {}

    // False, with a line on stderr, when the window never drew or the file
    // could not be written.
    bool shoot(QQuickWindow& window, const QString& name);
    int failures() const { return failures_; }
    int saved() const { return saved_; }

private:
    QString directory_;
    int failures_ = 0;
    int saved_ = 0;
};

} // namespace quillmere
