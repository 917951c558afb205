#pragma once

#include "engine/GuardEvent.h"
#include "main_window/ContentViewText.h"
#include "platform/AccessibilityTrust.h"

#include <string>

namespace quillmere {

// What the guard reported, in the language the rule picks when it is shown.
// Refusals name what the session's trust takes (the permission, the
// extension); a runaway stop has no words of its own and gives "".
std::string guardEventText(const GuardEvent& event, platform::TrustGrant grant,
                           const ContentViewText::Localize& localize);
// Why the guard stopped by itself or could not start (untrusted, tapFailed,
// runawayStop), and what to do, for the session's kind of trust.
std::string guardFailureText(GuardEventKind failure, platform::TrustGrant grant,
                             const ContentViewText::Localize& localize);

} // namespace quillmere
