#pragma once

#include <optional>
#include <string>

namespace quillmere::macos {

// The service-management registration of the main application, as the
// system reports it; kept apart because it needs Objective-C.
class MainAppService {
public:
    virtual ~MainAppService() = default;
    // SMAppServiceStatus: 0 not registered, 1 enabled, 2 requires approval, 3 not found.
    virtual long status() const = 0;
    // The system's description of the error when it refused.
    virtual std::optional<std::string> registerService() = 0;
    virtual std::optional<std::string> unregisterService() = 0;
};

} // namespace quillmere::macos
