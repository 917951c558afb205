#pragma once

#include "ShellBarrierLayout.h"
#include "ShellBarrierService.h"
#include "ShellMonitorLayout.h"
#include "platform/EventTap.h"
#include "platform/MainQueue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere::gnome {

// Alt, Control, Shift and Super of Clutter's modifier mask.
platform::ModifierKeys modifierKeysOf(unsigned clutterModifiers);

// Taps whose barriers Quillmere's extension holds in the shell:
//  - the lines around every zone (laid out as on X11, then in the
//    compositor's form) and the zones themselves go to the extension in one
//    call without waiting. Changes made before the main queue runs next make
//    one layout, which replaces the last one whole and is not sent again
//    while the extension holds it: a restarted guard neither clears the
//    lines first nor sends them twice;
//  - each hit sequence on a barrier (from its first hit to the pointer
//    leaving it) asks the filter once, and again only when the modifiers
//    change; a pass releases the hit and every later hit of the sequence,
//    since the compositor numbers each stopped motion anew. A pass at the
//    first hit (the unlock key held before the push) carries the stopped
//    motion on as well, so that even a single jump goes through;
//  - where the pointer lands in a zone without crossing a line (a jump), the
//    extension reports it, the filter decides and the pointer is moved where
//    it says.
// Nothing reaches the process while the pointer moves away from the zones.
class GnomeEventTapFactory final : public platform::EventTapFactory {
public:
    // The arrangement is read at each layout; it must outlive the factory.
    GnomeEventTapFactory(ShellBarrierService& service, const ShellArrangement& arrangement,
                         platform::MainQueue& queue);
    ~GnomeEventTapFactory() override;

    // Nothing unless the extension answers.
    std::unique_ptr<platform::EventTap> create(platform::TapHandlers handlers) override;

    // The barriers last laid out, in the shell's coordinates (tests and measurements).
    const std::vector<desktop::BarrierLine>& sentBarriers() const { return sent_; }
    // Whether the extension took the last layout and no newer one is due.
    bool layoutAccepted() const { return accepted_ && !layoutDue_; }
    // Lays out again from the current displays when the main queue runs next.
    void layOutAgain();
    // The extension may not hold the last lines any more (a new one, or one
    // that dropped lines off a new arrangement's edges): the next layout goes
    // out even if it is the same.
    void sendAgain();
    // A new extension answers: it holds nothing, and nobody else's yet.
    void startOver();

    // Another program holds the extension's barriers: no tap can be made
    // until it lets them go.
    bool heldByAnother() const { return heldByAnother_; }
    // After heldByAnother() changed.
    std::function<void()> onHeldByAnotherChanged;

    // What the extension reports.
    void handleHit(const ShellHit& hit);
    void handleLeft(unsigned barrier, unsigned modifiers);
    void handleModifiersChanged(unsigned modifiers);
    void handlePointerInside(const ShellPointerReport& report);
    // The barriers may be free again.
    void handleVacated();

    struct TapState;

private:
    friend class GnomeEventTap;
    struct Sequence {
        unsigned eventId = 0;
        unsigned modifiers = 0;
        double x = 0; // the last hit, in the shell's coordinates
        double y = 0;
        bool passed = false;
    };
    struct Standing {
        std::weak_ptr<TapState> tap;
        desktop::BarrierLine line; // global display space, as laid out
    };
    // One call's worth, in the shell's coordinates.
    struct Layout {
        QList<desktop::BarrierLine> lines;
        QList<ShellArea> watches;
        desktop::PixelPoint origin;
        bool operator==(const Layout& other) const;
    };

    std::vector<std::shared_ptr<TapState>> activeTaps() const;
    void sendLayout();
    void accept(const BarriersAnswer& answer);
    void setHeldByAnother(bool held);
    // The barrier's line while its tap filters, else nothing.
    const Standing* standingFor(unsigned barrier) const;
    // Asks the filter about the barrier's push; a pass releases it, and at
    // the push's first stop (the unlock key held before the pointer moved)
    // lets the stopped motion go on too.
    void decide(unsigned barrier, bool firstStop);

    ShellBarrierService& service_;
    const ShellArrangement& arrangement_;
    platform::MainQueue& queue_;
    std::vector<std::weak_ptr<TapState>> taps_;
    std::vector<desktop::BarrierLine> sent_;
    bool accepted_ = false;
    bool layoutDue_ = false;
    bool heldByAnother_ = false;
    // What the extension holds of this process's; nothing when not known.
    std::optional<Layout> held_ = Layout{};
    unsigned generation_ = 0;
    std::vector<Standing> laidOut_;            // in the order of the lines
    std::map<unsigned, std::size_t> standing_; // the extension's barrier id -> laidOut_ index
    std::map<unsigned, Sequence> sequences_;
    desktop::PixelPoint origin_;
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

} // namespace quillmere::gnome
