#pragma once

namespace quillmere {

// The windows draw with Qt Quick's software scene graph and nothing loads
// OpenGL: Mesa's software OpenGL stays in memory for good once a window has
// used it, several times what the windows themselves need. Call before the
// application object is built.
void useSoftwareRendering();

} // namespace quillmere
