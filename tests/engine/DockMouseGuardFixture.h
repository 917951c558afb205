#pragma once

#include "engine/DockMouseGuard.h"
#include "engine/QuillmereScreen.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quillmere::testing_support {

inline constexpr const char* uuidA = "A0000000-0000-4000-8000-00000000000A";
inline constexpr const char* uuidB = "B0000000-0000-4000-8000-00000000000B";

// A 1920 x 1080 primary with a 2560 x 1440 display to its right, bottoms aligned.
inline platform::ScreenDescription screenA() {
    return fake::makeScreen({0, 0, 1920, 1080}, 1, "A", uuidA);
}
inline platform::ScreenDescription screenB() {
    return fake::makeScreen({1920, -360, 2560, 1440}, 2, "B", uuidB);
}

// The zone each display gets along its bottom edge in that arrangement.
inline const TriggerZone zoneOnA{{0, 1068, 1920, 12}, {0, -12}};
inline const TriggerZone zoneOnB{{1920, 1068, 2560, 12}, {0, -12}};

using Events = std::vector<GuardEvent>;
inline GuardEvent started(std::size_t zones) {
    return {GuardEventKind::started, zones};
}
inline GuardEvent blocked(std::int64_t count) {
    return {.kind = GuardEventKind::blocked, .blockedCount = count};
}

// A guard on fakes, recording what it reports once the queue has run.
class DockMouseGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.displays.set({screenA(), screenB()});
        guard->onEvent = [this](const GuardEvent& event) { messages.push_back(event); };
        guard->onStateChanged = [this](GuardState state) { states.push_back(state); };
        guard->onTemporaryUnlockChanged = [this](bool unlocked) {
            unlockChanges.push_back(unlocked);
        };
    }

    // Runs the queue and hands over what arrived since the last call.
    Events takeMessages() {
        fakes.queue.runPending();
        return std::exchange(messages, {});
    }
    std::vector<bool> takeUnlockChanges() {
        fakes.queue.runPending();
        return std::exchange(unlockChanges, {});
    }

    fake::FakeEventTap& tap() {
        fake::FakeEventTap* live = fakes.taps.liveTap();
        EXPECT_NE(live, nullptr);
        return *live;
    }

    fake::FakePlatform fakes;
    platform::Platform services = fakes.platform();
    std::shared_ptr<DockMouseGuard> guard = DockMouseGuard::create(services);
    Events messages;
    std::vector<GuardState> states;
    std::vector<bool> unlockChanges;
};

} // namespace quillmere::testing_support
