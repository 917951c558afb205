#pragma once

#include "FakeDisplayList.h"
#include "FakeEventTapFactory.h"
#include "FakeMainQueue.h"
#include "FakeServices.h"
#include "platform/Platform.h"

namespace quillmere::fake {

// Every service faked, wired into one Platform for the code under test.
struct FakePlatform {
    FakeMainQueue queue;
    FakeEventTapFactory taps;
    FakeDisplayList displays;
    FakeDock dock;
    FakeAccessibilityTrust trust;
    FakeOpener opener;
    FakeSettingsStore settings;
    FakeLanguageSource languages;
    FakeLoginItem loginItem;

    platform::Platform platform() {
        return {queue, taps, displays, dock, trust, opener, settings, languages, loginItem};
    }
};

} // namespace quillmere::fake
