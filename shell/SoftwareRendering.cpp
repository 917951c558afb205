#include "SoftwareRendering.h"

#include <QByteArray>
#include <QtGlobal>

namespace quillmere {

void useSoftwareRendering() {
    // Through the environment rather than QQuickWindow, so that an application
    // without a window does not page in Qt Quick for it.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    // Otherwise the X11 platform plugin opens a GLX context for every window.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
}

} // namespace quillmere
