#pragma once

#include "Geometry.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

namespace quillmere::platform {

// The modifier keys Quillmere tells apart. Super is the key the desktop calls
// so (the Windows key); a Mac's Command key.
enum class ModifierKey : std::uint8_t { alt, control, shift, super };

// The modifier keys held at one event.
class ModifierKeys {
public:
    constexpr ModifierKeys() = default;
    constexpr ModifierKeys(std::initializer_list<ModifierKey> keys) {
        for (const ModifierKey key : keys) {
            add(key);
        }
    }

    constexpr void add(ModifierKey key) { bits_ |= bit(key); }
    constexpr bool contains(ModifierKey key) const { return (bits_ & bit(key)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    friend constexpr bool operator==(ModifierKeys, ModifierKeys) = default;

private:
    static constexpr std::uint8_t bit(ModifierKey key) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(key));
    }
    std::uint8_t bits_ = 0;
};

// What the tap hands the filter for each pointer movement it sees.
struct PointerEvent {
    Point location; // global display space
    ModifierKeys modifiers;
};

// The filter answers with the location the event travels on with, or nothing
// to let it pass unchanged.
using PointerFilter = std::function<std::optional<Point>(const PointerEvent&)>;

// What an installed tap tells its owner.
struct TapHandlers {
    PointerFilter filter;
    // While this key is held the filter lets every push through: a backend
    // that hears of the key before the pointer moves stands aside meanwhile,
    // so that even a push's first motion goes through.
    std::optional<ModifierKey> unlockKey;
    // The system turned the tap's delivery off by itself (a slow filter, the
    // user's input); the tap stays installed. Never called where the system
    // does not do so.
    std::function<void()> onDisabledBySystem;
};

// One installed tap. Destroying it removes it for good.
class EventTap {
public:
    virtual ~EventTap() = default;
    virtual void setEnabled(bool enabled) = 0;
    // The current zones, so a backend can stop the pointer before it gets there.
    virtual void setZones(std::span<const TriggerZone> zones) = 0;
};

class EventTapFactory {
public:
    virtual ~EventTapFactory() = default;
    // Nothing when the system refuses the tap. A new tap delivers at once.
    virtual std::unique_ptr<EventTap> create(TapHandlers handlers) = 0;
};

} // namespace quillmere::platform
