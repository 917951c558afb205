#pragma once

namespace quillmere::platform {

// What it takes for the trust to be granted, so that the texts can name it.
enum class TrustGrant {
    // The system's own accessibility permission for this application.
    accessibilityPermission,
    // Quillmere's own desktop-shell extension, installed and turned on.
    shellExtension,
    // Quillmere's own KWin plugin, installed and loaded.
    kwinPlugin,
    // Nothing: the session is guarded as it is.
    nothing,
    // Nothing can grant it: the session cannot be guarded at all.
    unavailable,
};

class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    // Never prompts.
    virtual bool isProcessTrusted() const = 0;
    virtual TrustGrant grant() const { return TrustGrant::accessibilityPermission; }
};

} // namespace quillmere::platform
