#pragma once

#include "AccessibilityTrust.h"
#include "DisplayList.h"
#include "Dock.h"
#include "EventTap.h"
#include "LanguageSource.h"
#include "LoginItem.h"
#include "MainQueue.h"
#include "Opener.h"
#include "SettingsStore.h"

namespace quillmere::platform {

// The services one process runs on, picked once by the application's entry
// (or a test) and outliving everything that uses them.
struct Platform {
    MainQueue& queue;
    EventTapFactory& taps;
    DisplayList& displays;
    Dock& dock;
    AccessibilityTrust& trust;
    Opener& opener;
    SettingsStore& settings;
    LanguageSource& languages;
    LoginItem& loginItem;
};

} // namespace quillmere::platform
