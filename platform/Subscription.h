#pragma once

namespace quillmere::platform {

// Held by whoever subscribed; destroying it ends the subscription.
class Subscription {
public:
    virtual ~Subscription() = default;
};

} // namespace quillmere::platform
