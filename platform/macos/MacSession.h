#pragma once

#include "AppKitScreenSource.h"
#include "MacAccessibilityTrust.h"
#include "MacDisplayList.h"
#include "MacDock.h"
#include "MacEventTapFactory.h"
#include "MacLoginItem.h"
#include "PreferencesSettingsStore.h"
#include "PreferredLanguageSource.h"
#include "ServiceManagementAppService.h"
#include "WorkspaceOpener.h"
#include "platform/Platform.h"

namespace quillmere::macos {

// Every macOS service of one process; the trust is asked afresh each time,
// so the tap can be installed as soon as the user grants the permission.
struct MacSession {
    AppKitScreenSource screenSource;
    MacDisplayList displays{screenSource};
    MacEventTapFactory taps;
    MacDock dock;
    MacAccessibilityTrust trust;
    WorkspaceOpener opener;
    PreferencesSettingsStore settings;
    PreferredLanguageSource languages;
    ServiceManagementAppService appService;
    MacLoginItem loginItem{appService};

    platform::Platform platform(platform::MainQueue& queue) {
        return {queue, taps, displays, dock, trust, opener, settings, languages, loginItem};
    }
};

} // namespace quillmere::macos
