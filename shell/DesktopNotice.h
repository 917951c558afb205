#pragma once

#include "engine/QuillmerePlatformText.h"
#include "platform/linux/SettingsRoutes.h"

#include <QString>

namespace quillmere {

// What to say for a settings place that nothing could be opened for.
PlatformText desktopNoticeText(desktop::SettingsPlace place);

// Says it in a small message window of its own, which goes when closed.
void showDesktopNotice(const QString& text);

} // namespace quillmere
