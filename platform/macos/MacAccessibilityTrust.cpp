/*
 * Asks the system anew on each call and keeps no answer.
 */
#include "MacAccessibilityTrust.h"

#include <ApplicationServices/ApplicationServices.h>

namespace quillmere::macos {

bool MacAccessibilityTrust::isProcessTrusted() const {
    return AXIsProcessTrusted() != 0;
}

} // namespace quillmere::macos
