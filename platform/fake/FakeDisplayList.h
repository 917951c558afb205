#pragma once

#include "platform/DisplayList.h"

#include <memory>
#include <vector>

namespace quillmere::fake {

class FakeDisplayList final : public platform::DisplayList {
public:
    std::vector<platform::ScreenDescription> screens() const override { return screens_; }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    // Replaces the arrangement without telling anyone.
    void set(std::vector<platform::ScreenDescription> screens) { screens_ = std::move(screens); }
    // Replaces the arrangement and notifies every subscriber, as the system does.
    void change(std::vector<platform::ScreenDescription> screens);
    void notify();
    std::size_t subscriberCount() const;

    std::optional<platform::ScreenDescription> screenUnderPointer() const override {
        return underPointer_;
    }
    void setScreenUnderPointer(std::optional<platform::ScreenDescription> screen) {
        underPointer_ = std::move(screen);
    }

private:
    std::vector<platform::ScreenDescription> screens_;
    std::optional<platform::ScreenDescription> underPointer_;
    platform::Subscribers subscribers_;
};

// A screen at a frame in global display space; the visible frame is the same.
// Its identity is built as the Linux backends build theirs.
platform::ScreenDescription makeScreen(Rect frame, std::uint32_t number,
                                       std::string name = "Monitor",
                                       std::optional<std::string> uuid = std::nullopt);
// The legacy identifier makeScreen gives a screen of that number and size.
std::string legacyIdentifier(const platform::ScreenDescription& screen);

} // namespace quillmere::fake
