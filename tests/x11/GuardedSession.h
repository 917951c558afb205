#pragma once

#include "X11TestRig.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakeServices.h"

#include <memory>
#include <string>

namespace quillmere::testing {

// The real guard on the rig's displays, taps and trust; the rest faked so that
// nothing outside the test's own server counts. The Dock sits at the bottom,
// or is the one given (the session's own, which finds the real panels).
struct GuardedSession {
    fake::FakeDock dock;
    fake::FakeOpener opener;
    fake::FakeSettingsStore settings;
    fake::FakeLanguageSource languages;
    fake::FakeLoginItem loginItem;
    std::unique_ptr<platform::Platform> platform;
    std::shared_ptr<DockMouseGuard> guard;

    explicit GuardedSession(X11TestRig& rig) : GuardedSession(rig, dock) {}

    GuardedSession(X11TestRig& rig, platform::Dock& theDock) {
        platform = std::make_unique<platform::Platform>(
            platform::Platform{rig.queue(), rig.session().taps(), rig.session().displays(), theDock,
                               rig.session().trust(), opener, settings, languages, loginItem});
        guard = DockMouseGuard::create(*platform);
    }

    // Starts the guard pinned to the display of this output; whether it runs.
    bool pinTo(X11TestRig& rig, const std::string& output) {
        for (const auto& display : DockMouseGuard::displays(*platform)) {
            if (display.name == output) {
                guard->start(display.id, QuillmereModifier::option, false);
            }
        }
        rig.settle();
        return guard->isRunning();
    }
};

} // namespace quillmere::testing
