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
            platform::Platform{rig.queue(), rig.session().taps(), rig.session().displays(),
                               theDock, rig.session().trust(), opener, settings, languages,
                               loginItem});
        guard = DockMouseGuard::create(*platform);
    }
};

} // namespace quillmere::testing
