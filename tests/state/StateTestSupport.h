#pragma once

#include "FakePermissionPanels.h"
#include "RowName.h"
#include "engine/QuillmerePreferences.h"
#include "platform/fake/FakePlatform.h"
#include "state/QuillmereAccessibilityPermission.h"
#include "state/QuillmereModel.h"
#include "state/QuillmerePermissionGuideWindowController.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::test {

inline constexpr const char* mainDisplayID = "6D9F3A4E-1B2C-4D5E-8F90-A1B2C3D4E5F6";
inline constexpr const char* sideDisplayID = "0C1D2E3F-4A5B-4C6D-9E8F-7A6B5C4D3E2F";
inline constexpr const char* thirdDisplayID = "F0E1D2C3-B4A5-4968-8776-655443322110";

// The primary, main display at the origin.
inline platform::ScreenDescription mainScreen() {
    auto screen = fake::makeScreen({0, 0, 1920, 1080}, 1, "Studio Display", mainDisplayID);
    screen.isMain = true;
    return screen;
}

// Right of the primary, bottoms aligned.
inline platform::ScreenDescription sideScreen() {
    return fake::makeScreen({1920, 0, 1920, 1080}, 2, "Side Monitor", sideDisplayID);
}

inline platform::ScreenDescription thirdScreen() {
    return fake::makeScreen({-1920, 0, 1920, 1080}, 3, "Left Monitor", thirdDisplayID);
}

// Every service faked, the real permission flow and guide on fake panels, and
// the model made on demand so that a test can plant settings first.
class StateTest : public ::testing::Test {
protected:
    StateTest() { fake.displays.set({mainScreen(), sideScreen()}); }

    QuillmereModel& makeModel() {
        model = QuillmereModel::create(services, *permission);
        return *model;
    }

    // Pin mode running on the side display.
    QuillmereModel& makePinnedModel() {
        fake.settings.values[QuillmerePreferences::selectedDisplayIDKey] =
            std::string(sideDisplayID);
        makeModel().toggleSelectedDisplayLock();
        EXPECT_TRUE(model->isGuardRunning());
        return *model;
    }

    std::optional<bool> storedEnabled() const {
        return fake.settings.readBool(QuillmerePreferences::isQuillmereEnabledKey);
    }

    fake::FakePlatform fake;
    platform::Platform services = fake.platform();
    fake::FakeAlertPresenter alerts;
    fake::FakeGuidePresenter guides;
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide =
        QuillmerePermissionGuideWindowController::create(services, guides);
    std::shared_ptr<QuillmereAccessibilityPermission> permission =
        QuillmereAccessibilityPermission::create(services, alerts, guide);
    std::shared_ptr<QuillmereModel> model;
};

} // namespace quillmere::test
