#include "MacLoginItem.h"

namespace quillmere::macos {

platform::LoginItemStatus MacLoginItem::status() const {
    switch (service_.status()) {
    case 0:
        return platform::LoginItemStatus::notRegistered;
    case 1:
        return platform::LoginItemStatus::enabled;
    case 2:
        return platform::LoginItemStatus::requiresApproval;
    default:
        // A status this version does not know is no registration it can rely on.
        return platform::LoginItemStatus::notFound;
    }
}

} // namespace quillmere::macos
