#pragma once

#include <QString>

namespace quillmere {

// Says what the desktop cannot open in a small message window of its own, which goes when closed.
void showDesktopNotice(const QString& text);

} // namespace quillmere
