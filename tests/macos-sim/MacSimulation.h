#pragma once

// The state behind the simulated Core Foundation, Core Graphics, ColorSync and
// HIServices calls, and the test doubles of the two AppKit halves. Tests set
// the system up here, drive it, and look at what the backend did to it.

#include "platform/Subscription.h"
#include "platform/macos/MainAppService.h"
#include "platform/macos/ScreenSource.h"

#include <ApplicationServices/ApplicationServices.h>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmere::macsim {

// Any property-list value that is neither text, number nor Boolean (an array, data, a date).
struct OtherValue {
    friend bool operator==(const OtherValue&, const OtherValue&) = default;
};
using Value = std::variant<std::string, double, bool, OtherValue>;

enum class User { current, any };
enum class Host { current, any };

// One preference domain: an application (or the global domain) for a user on a host.
struct Domain {
    std::string application;
    User user = User::current;
    Host host = Host::any;
    friend auto operator<=>(const Domain&, const Domain&) = default;
};

// The global domain's name where an application identifier is expected.
inline constexpr const char* globalDomain = "kCFPreferencesAnyApplication";

struct DisplayFacts {
    std::optional<std::array<std::uint8_t, 16>> uuid; // nothing: no persistent UUID
    bool isMain = false;
    bool isBuiltin = false;
};

// Everything a created tap was asked for, and what became of it.
struct TapRecord {
    CGEventTapLocation location = kCGHIDEventTap;
    CGEventTapPlacement placement = kCGHeadInsertEventTap;
    CGEventTapOptions options = kCGEventTapOptionListenOnly;
    CGEventMask mask = 0;
    bool enabled = false;
    bool valid = false;
    bool scheduled = false; // its source is on the main run loop in the common modes
};

// The system's side. One per process, as the calls are global; reset() between tests.
class Simulation {
public:
    static void reset();

    // Core Foundation objects made by Create and Copy calls and not yet released.
    static std::size_t liveObjects();

    static void setApplicationIdentifier(const std::string& identifier);
    // What another process (the Dock) wrote: this process sees it after synchronizing.
    static void writeFromOtherProcess(const Domain& domain, const std::string& key,
                                      std::optional<Value> value);
    // What is on disk now.
    static std::optional<Value> storedValue(const Domain& domain, const std::string& key);

    static void setDisplay(std::uint32_t displayNumber, DisplayFacts facts);
    static void setTrusted(bool trusted);
    static void setRefusesTaps(bool refuses);

    // Every tap created so far, oldest first.
    static std::vector<TapRecord> taps();
    // A pointer movement through the live, enabled, scheduled taps for movement;
    // the location it travels on with, or nothing when a tap dropped it.
    static std::optional<CGPoint> moveMouse(CGPoint location, CGEventFlags flags = 0);
    // The system disables every live tap and tells it with the notice of that reason.
    static void disableTaps(CGEventType reason);
    static std::size_t mainRunLoopSourceCount();
};

// AppKit's screens: set them, and the subscribers hear of it at once, on this thread.
class SimScreenSource final : public macos::ScreenSource {
public:
    std::vector<macos::NativeScreen> screens() const override { return screens_; }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    void setScreens(std::vector<macos::NativeScreen> screens);

private:
    std::vector<macos::NativeScreen> screens_;
    platform::Subscribers subscribers_;
};

// The main application's login-item registration with its four statuses.
class SimAppService final : public macos::MainAppService {
public:
    long status() const override { return status_; }
    std::optional<std::string> registerService() override;
    std::optional<std::string> unregisterService() override;

    void setStatus(long status) { status_ = status; }
    // The status a successful registration leaves (enabled, or requires approval).
    long statusAfterRegistering = 1;
    std::optional<std::string> registerError;
    std::optional<std::string> unregisterError;
    int registerCalls = 0;
    int unregisterCalls = 0;

private:
    long status_ = 0;
};

} // namespace quillmere::macsim
