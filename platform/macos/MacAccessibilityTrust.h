#pragma once

#include "platform/AccessibilityTrust.h"

namespace quillmere::macos {

// The accessibility permission, asked without the prompt.
class MacAccessibilityTrust final : public platform::AccessibilityTrust {
public:
    bool isProcessTrusted() const override;
};

} // namespace quillmere::macos
