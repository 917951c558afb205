/*
 * Builds the guide, the permission flow and the model as one set, in the order in which each needs
 * the one before, and takes them down in reverse. The set lives in a single function-local static,
 * which install() fills, model() reads and uninstall() empties. There is no locking, so the calls
 * belong on one thread.
 */
#include "QuillmereAppState.h"

#include "QuillmereAccessibilityPermission.h"
#include "QuillmerePermissionGuideWindowController.h"

#include <memory>
#include <stdexcept>

namespace quillmere::QuillmereAppState {

namespace {

struct Installation {
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide;
    std::shared_ptr<QuillmereAccessibilityPermission> permission;
    std::shared_ptr<QuillmereModel> model;
};

std::unique_ptr<Installation>& installation() {
    static std::unique_ptr<Installation> instance;
    return instance;
}

} // namespace

QuillmereModel& install(platform::Platform& platform, AlertPresenter& alerts,
                        GuidePresenter& guides) {
    auto& current = installation();
    if (!current) {
        auto next = std::make_unique<Installation>();
        next->guide = QuillmerePermissionGuideWindowController::create(platform, guides);
        next->permission = QuillmereAccessibilityPermission::create(platform, alerts, next->guide);
        next->model = QuillmereModel::create(platform, *next->permission);
        // Published only when all three exist: if a step throws, nothing counts as installed.
        current = std::move(next);
    }
    return *current->model;
}

QuillmereModel& model() {
    if (!installation()) {
        throw std::logic_error("QuillmereAppState::model() called before install()");
    }
    return *installation()->model;
}

void uninstall() {
    auto& current = installation();
    if (current) {
        // The model first: it refers to the permission flow.
        current->model.reset();
        // Leaves the holder empty, so a repeated uninstall() does nothing and a later install()
        // builds a new set.
        current.reset();
    }
}

} // namespace quillmere::QuillmereAppState
