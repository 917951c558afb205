/*
 * Declares the MainAppService implementation that reports the application's registration and
 * changes it, returning an error text on refusal.
 */
#pragma once

#include "MainAppService.h"

namespace quillmere::macos {

// SMAppService.mainAppService.
class ServiceManagementAppService final : public MainAppService {
public:
    long status() const override;
    std::optional<std::string> registerService() override;
    std::optional<std::string> unregisterService() override;
};

} // namespace quillmere::macos
