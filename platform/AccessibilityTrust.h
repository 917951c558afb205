#pragma once

namespace quillmere::platform {

class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    // Never prompts.
    virtual bool isProcessTrusted() const = 0;
};

} // namespace quillmere::platform
