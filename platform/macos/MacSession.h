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
#include "platform/Session.h"

namespace quillmere::macos {

// Every macOS service of one process; the trust is asked afresh each time,
// so the tap can be installed as soon as the user grants the permission.
class MacSession final : public platform::Session {
public:
    platform::DisplayList& displays() override { return displays_; }
    platform::EventTapFactory& taps() override { return taps_; }
    platform::AccessibilityTrust& trust() override { return trust_; }
    platform::Dock& dock() override { return dock_; }
    platform::LoginItem& loginItem() override { return loginItem_; }
    std::string name() const override { return "macos"; }

    platform::Platform platform(platform::MainQueue& queue) {
        return {queue, taps_, displays_, dock_, trust_, opener_, settings_, languages_, loginItem_};
    }

private:
    AppKitScreenSource screenSource_;
    MacDisplayList displays_{screenSource_};
    MacEventTapFactory taps_;
    MacDock dock_;
    MacAccessibilityTrust trust_;
    WorkspaceOpener opener_;
    PreferencesSettingsStore settings_;
    PreferredLanguageSource languages_;
    ServiceManagementAppService appService_;
    MacLoginItem loginItem_{appService_};
};

} // namespace quillmere::macos
