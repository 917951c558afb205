/*
 * Compares the system's login item status with the wanted one and calls the system only when they
 * differ, passing its answer back; an empty result also covers "nothing to do".
 */
#include "QuillmereLoginItem.h"

namespace quillmere::QuillmereLoginItem {

std::optional<std::string> setEnabled(platform::LoginItem& loginItem, bool enabled) {
    const platform::LoginItemStatus status = loginItem.status();
    if (enabled) {
        // Requires-approval and not-found register again.
        if (status != platform::LoginItemStatus::enabled) {
            return loginItem.registerItem();
        }
    } else if (status != platform::LoginItemStatus::notRegistered) {
        return loginItem.unregisterItem();
    }
    return std::nullopt;
}

} // namespace quillmere::QuillmereLoginItem
