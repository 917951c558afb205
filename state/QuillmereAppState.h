#pragma once

#include "PermissionPanels.h"
#include "QuillmereModel.h"
#include "platform/Platform.h"

// Holds the one shared model, with the permission flow and guide it uses.
namespace quillmere::QuillmereAppState {

// Creates the model once, at launch; the arguments must outlive it. A second
// call keeps the existing model and returns it.
QuillmereModel& install(platform::Platform& platform, AlertPresenter& alerts,
                        GuidePresenter& guides);
// Throws std::logic_error before install.
QuillmereModel& model();
// Tears the model down while the platform still exists; the application calls
// it on its way out.
void uninstall();

} // namespace quillmere::QuillmereAppState
