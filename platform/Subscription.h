#pragma once

#include <memory>
#include <utility>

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

} // namespace quillmere::platform
