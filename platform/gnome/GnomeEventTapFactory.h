#pragma once

#include "GnomeDisplayList.h"
#include "ShellBarrierLayout.h"
#include "ShellConnection.h"
#include "platform/EventTap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quillmere::gnome {

// Alt, Control, Shift and Super of Clutter's modifier mask.
platform::ModifierKeys modifierKeysOf(unsigned clutterModifiers);

// Taps whose barriers Quillmere's extension holds in the shell:
//  - the lines around every zone (laid out as on X11, then in the
//    compositor's form) and the zones themselves go to the extension in one
//    call without waiting; a new layout replaces the last one;
//  - each hit sequence on a barrier (from its first hit to the pointer
//    leaving it) asks the filter once, and again only when the modifiers
//    change; a pass releases the hit and every later hit of the sequence,
//    since the compositor numbers each stopped motion anew;
//  - where the pointer lands in a zone without crossing a line (a jump), the
//    extension reports it, the filter decides and the pointer is moved where
//    it says.
// Nothing reaches the process while the pointer moves away from the zones.
class GnomeEventTapFactory final : public platform::EventTapFactory {
public:
    GnomeEventTapFactory(ShellConnection& connection, const GnomeDisplayList& displays);
    ~GnomeEventTapFactory() override;

    // Nothing unless the extension answers.
    std::unique_ptr<platform::EventTap> create(platform::TapHandlers handlers) override;

    // The barriers last sent, in the shell's coordinates (tests and measurements).
    const std::vector<desktop::BarrierLine>& sentBarriers() const { return sent_; }
    // Whether the extension took the last layout sent.
    bool layoutAccepted() const { return accepted_; }
    // Lays out again from the current displays; also after the extension changed.
    void layOutAgain();

    struct TapState;

private:
    friend class GnomeEventTap;
    struct Sequence {
        unsigned eventId = 0;
        unsigned modifiers = 0;
        bool passed = false;
    };
    struct Standing {
        std::weak_ptr<TapState> tap;
        desktop::BarrierLine line; // global display space, as laid out
    };

    std::vector<std::shared_ptr<TapState>> activeTaps() const;
    void handleHit(const ShellHit& hit);
    void handleLeft(unsigned barrier);
    void handlePointerInside(const ShellPointerReport& report);

    ShellConnection& connection_;
    const GnomeDisplayList& displays_;
    std::vector<std::weak_ptr<TapState>> taps_;
    std::vector<desktop::BarrierLine> sent_;
    bool accepted_ = false;
    unsigned generation_ = 0;
    std::map<unsigned, Standing> standing_; // by the extension's barrier id
    std::map<unsigned, Sequence> sequences_;
    desktop::PixelPoint origin_;
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

} // namespace quillmere::gnome
