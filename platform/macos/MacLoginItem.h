#pragma once

#include "MainAppService.h"
#include "platform/LoginItem.h"

namespace quillmere::macos {

// Launch at login as the main application's login item.
class MacLoginItem final : public platform::LoginItem {
public:
    explicit MacLoginItem(MainAppService& service) : service_(service) {}

    platform::LoginItemStatus status() const override;
    std::optional<std::string> registerItem() override { return service_.registerService(); }
    std::optional<std::string> unregisterItem() override { return service_.unregisterService(); }

private:
    MainAppService& service_;
};

} // namespace quillmere::macos
