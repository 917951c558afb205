#pragma once

#include "platform/Session.h"

#include <memory>

namespace quillmere {

// The services of a session Quillmere cannot guard (no X server of its own,
// Wayland, missing extensions): the screens as Qt sees them, no trust and no
// taps, so the normal permission flow explains what is missing. The login
// item is the platform's own, given by whoever picks the session.
class UntrustedSession final : public platform::Session {
public:
    explicit UntrustedSession(std::unique_ptr<platform::LoginItem> loginItem);
    ~UntrustedSession() override;
    UntrustedSession(const UntrustedSession&) = delete;
    UntrustedSession& operator=(const UntrustedSession&) = delete;

    platform::DisplayList& displays() override;
    platform::EventTapFactory& taps() override;
    platform::AccessibilityTrust& trust() override;
    platform::Dock& dock() override;
    platform::LoginItem& loginItem() override;
    // Nothing guards here.
    std::string name() const override { return "none"; }

private:
    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<platform::LoginItem> loginItem_;
};

} // namespace quillmere
