#pragma once

#include "ShellProtocol.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

namespace quillmere::gnome {

struct ShellHit {
    unsigned barrier = 0;
    unsigned eventId = 0;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    unsigned modifiers = 0; // Clutter's modifier mask
};

struct ShellPointerReport {
    double x = 0;
    double y = 0;
    unsigned modifiers = 0;
};

// The extension's answer to a layout.
struct BarriersAnswer {
    std::optional<std::vector<unsigned>> ids; // one per line, in order; nothing when refused
    bool heldByAnother = false;               // refused: another program holds the barriers
};

// What the taps ask of Quillmere's extension: ShellConnection in a session,
// a fake in the tests. Nothing waits: answers come from the event loop.
class ShellBarrierService {
public:
    virtual ~ShellBarrierService() = default;

    // The extension answered with the protocol this build speaks.
    virtual bool answers() const = 0;
    using BarriersSet = std::function<void(const BarriersAnswer&)>;
    virtual void setBarriers(const QList<desktop::BarrierLine>& lines,
                             const QList<ShellArea>& watches, BarriersSet done) = 0;
    virtual void release(unsigned barrier, unsigned eventId) = 0;
    // A release at the push's first stop: the stopped motion goes on too.
    virtual void pass(unsigned barrier, unsigned eventId) = 0;
    virtual void movePointer(double x, double y) = 0;
};

} // namespace quillmere::gnome
