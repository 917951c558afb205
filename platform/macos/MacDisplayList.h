#pragma once

#include "ScreenSource.h"
#include "platform/DisplayList.h"

namespace quillmere::macos {

// AppKit's screens with the identity Core Graphics keeps for each display number.
class MacDisplayList final : public platform::DisplayList {
public:
    explicit MacDisplayList(ScreenSource& source) : source_(source) {}

    std::vector<platform::ScreenDescription> screens() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    // The display's persistent UUID as canonical upper-case text, if it has one.
    static std::optional<std::string> displayUuid(std::uint32_t displayNumber);

private:
    ScreenSource& source_;
};

} // namespace quillmere::macos
