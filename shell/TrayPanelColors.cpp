/*
 * Converts a tray's raw colour components into an opaque colour, or nothing when they are absent,
 * too few or out of range.
 */
#include "TrayPanelColors.h"

namespace quillmere {

std::optional<QColor> TrayPanelColors::parseForeground(const unsigned long* values,
                                                       unsigned long count) {
    if (!values || count < 12) {
        return std::nullopt;
    }
    // Checked before narrowing: 0x10000 would otherwise become 0.
    for (unsigned long i = 0; i < 3; ++i) {
        if (values[i] > 0xffff) {
            return std::nullopt;
        }
    }
    return QColor::fromRgba64(static_cast<quint16>(values[0]), static_cast<quint16>(values[1]),
                              static_cast<quint16>(values[2]));
}

} // namespace quillmere
