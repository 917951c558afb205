/*
 * Sets up the simulated system that the macOS backend tests share, along with display UUIDs, a
 * screen builder and a ready-made guard. SimulationScope brackets a test with a reset and a leak
 * check, which works only if it outlives the objects that use the simulation. MacGuardTest joins
 * the real macOS tap, display, Dock and trust classes to fakes for the rest and collects the
 * guard's events.
 */
#pragma once

#include "MacSimulation.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakePlatform.h"
#include "platform/macos/MacAccessibilityTrust.h"
#include "platform/macos/MacDisplayList.h"
#include "platform/macos/MacDock.h"
#include "platform/macos/MacEventTapFactory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillmere::testing_support {

// A fresh simulated system for one test; when the test's objects are gone,
// every Core Foundation object they made must have been released.
class SimulationScope {
public:
    SimulationScope() {
        macsim::Simulation::reset();
        // Taken after the reset, so objects the simulation itself keeps alive are not counted as
        // leaks.
        baseline_ = macsim::Simulation::liveObjects();
    }
    ~SimulationScope() {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a destructor.
        EXPECT_EQ(macsim::Simulation::liveObjects(), baseline_) << "Core Foundation objects leaked";
        EXPECT_EQ(macsim::Simulation::mainRunLoopSourceCount(), 0u)
            << "a source is left on the run loop";
    }
    SimulationScope(const SimulationScope&) = delete;
    SimulationScope& operator=(const SimulationScope&) = delete;

private:
    std::size_t baseline_ = 0;
};

inline constexpr std::array<std::uint8_t, 16> uuidBytesA{
    0x37, 0xD8, 0x83, 0x2A, 0x2D, 0x66, 0x02, 0xCA, 0xB9, 0xF7, 0x8F, 0x30, 0xA3, 0x01, 0xB2, 0x30};
inline constexpr const char* uuidTextA = "37D8832A-2D66-02CA-B9F7-8F30A301B230";
inline constexpr std::array<std::uint8_t, 16> uuidBytesB{
    0x0b, 0x1c, 0x2d, 0x3e, 0x4f, 0x50, 0x61, 0x72, 0x83, 0x94, 0xa5, 0xb6, 0xc7, 0xd8, 0xe9, 0xfa};
inline constexpr const char* uuidTextB = "0B1C2D3E-4F50-6172-8394-A5B6C7D8E9FA";

// Visible and full frame are equal, so no space is reserved for a menu bar or Dock. A test that
// needs missing values clears the optional fields afterwards.
inline macos::NativeScreen nativeScreen(Rect frame, std::optional<std::uint32_t> number,
                                        std::string name) {
    macos::NativeScreen screen;
    screen.frame = frame;
    screen.visibleFrame = frame;
    screen.localizedName = std::move(name);
    screen.screenNumber = number;
    screen.bitsPerSample = 8;
    screen.colorSpaceName = "NSCalibratedRGBColorSpace";
    return screen;
}

// The guard on the macOS backend over the simulation; queue, settings and
// the rest stay fakes. A 1920 x 1080 built-in primary (display 1) and a
// 2560 x 1440 display (2) to its right, bottoms aligned, Dock at the bottom.
class MacGuardTest : public ::testing::Test {
protected:
    MacGuardTest() {
        macsim::Simulation::setTrusted(true);
        macsim::Simulation::setDisplay(1, {uuidBytesA, true, true});
        macsim::Simulation::setDisplay(2, {uuidBytesB, false, false});
        screens.setScreens({nativeScreen({0, 0, 1920, 1080}, 1, "Built-in Retina Display"),
                            nativeScreen({1920, 0, 2560, 1440}, 2, "DELL U2720Q")});
        // The guard already exists when the screens are set above; events are collected from here
        // on.
        guard->onEvent = [this](const GuardEvent& event) { messages.push_back(event); };
    }
    // Members die in reverse order, which would destroy messages before the guard whose callback
    // writes to it. Dropping the guard here avoids that.
    ~MacGuardTest() override { guard.reset(); }

    // Runs queued work first, so events it delivers are included, and empties the list, so each
    // call returns just what is new.
    std::vector<GuardEvent> takeMessages() {
        fakes.queue.runPending();
        return std::exchange(messages, {});
    }

    SimulationScope scope;
    macsim::SimScreenSource screens;
    macos::MacEventTapFactory taps;
    macos::MacDisplayList displays{screens};
    macos::MacDock dock;
    macos::MacAccessibilityTrust trust;
    fake::FakePlatform fakes;
    platform::Platform services{fakes.queue,    taps,         displays,       dock,
                                trust,          fakes.opener, fakes.settings, fakes.languages,
                                fakes.loginItem};
    std::shared_ptr<DockMouseGuard> guard = DockMouseGuard::create(services);
    std::vector<GuardEvent> messages;
};

} // namespace quillmere::testing_support
