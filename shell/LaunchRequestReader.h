#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quillmere {

// What a later launch sends the running instance over its socket, read as
// the bytes arrive: one line, "reopen", asks for the main window. Any program
// of the user's can connect, so no line is kept past a short length.
class LaunchRequestReader final {
public:
    static constexpr QByteArrayView reopenRequest = "reopen\n";
    static constexpr qsizetype longestLine = 64;

    enum class Heard { nothing, reopen, refused };
    // Takes the bytes that came: the request once they hold it, a refusal once
    // a line runs longer than any request (then the sender is hung up on).
    Heard take(QByteArrayView bytes);
    // Bytes kept until their line ends.
    qsizetype pending() const { return buffer_.size(); }

private:
    QByteArray buffer_;
};

} // namespace quillmere
