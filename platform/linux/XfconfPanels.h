#pragma once

#include "LinuxDocks.h"

#include <vector>

typedef struct _GVariant GVariant;

namespace quillmere::desktop {

// The autohiding xfce4-panel panels with an edge, in the panel's own order,
// from the properties xfconf holds under /panels (a{sv}: "/panels" lists the
// ids, "/panels/panel-N/..." each panel's settings).
std::vector<FoundDock> xfcePanelsIn(GVariant* properties);

} // namespace quillmere::desktop
