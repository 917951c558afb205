#include "SoftwareRendering.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

namespace quillmere {

void useSoftwareRendering() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Otherwise the X11 platform plugin opens a GLX context for every window.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
}

} // namespace quillmere
