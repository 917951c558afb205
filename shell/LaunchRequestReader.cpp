/*
 * Joins bytes into lines across calls, so "reo" followed by "pen\n" is still heard as the request.
 */
#include "LaunchRequestReader.h"

namespace quillmere {

LaunchRequestReader::Heard LaunchRequestReader::take(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end + 1);
        // The limit counts kept bytes and the newline: 60 kept plus 5 new are refused, 64 in all
        // pass.
        if (buffer_.size() + piece.size() > longestLine) {
            buffer_.clear();
            return Heard::refused;
        }
        buffer_.append(piece);
        bytes = bytes.sliced(piece.size());
        if (end < 0) {
            break;
        }
        const bool reopen = buffer_ == reopenRequest;
        buffer_.clear();
        if (reopen) {
            return Heard::reopen;
        }
    }
    return Heard::nothing;
}

} // namespace quillmere
