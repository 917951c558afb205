#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillmere::platform {

// Held by whoever subscribed; destroying it ends the subscription.
class Subscription {
public:
    virtual ~Subscription() = default;
};

// A subscription that owns its subscriber's slot: the publisher keeps only a
// weak reference, so the slot's expiry is the unsubscription.
class SlotSubscription final : public Subscription {
public:
    explicit SlotSubscription(std::shared_ptr<void> slot) : slot_(std::move(slot)) {}

private:
    std::shared_ptr<void> slot_;
};

// A publisher's subscribers, told in the order they subscribed. One may
// subscribe or unsubscribe others while being told: only those subscribed
// when the telling began are told, and only while still subscribed.
class Subscribers {
public:
    std::unique_ptr<Subscription> add(std::function<void()> onChange) {
        std::erase_if(slots_, [](const auto& slot) { return slot.expired(); });
        auto slot = std::make_shared<std::function<void()>>(std::move(onChange));
        slots_.push_back(slot);
        return std::make_unique<SlotSubscription>(std::move(slot));
    }

    void notify() const {
        const auto snapshot = slots_;
        for (const auto& weak : snapshot) {
            if (const auto slot = weak.lock(); slot && *slot) {
                (*slot)();
            }
        }
    }

    std::size_t count() const {
        return static_cast<std::size_t>(
            std::ranges::count_if(slots_, [](const auto& slot) { return !slot.expired(); }));
    }

private:
    std::vector<std::weak_ptr<std::function<void()>>> slots_;
};

} // namespace quillmere::platform
