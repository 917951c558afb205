#pragma once

#include "MotionGuard.h"

#include <cstdint>
#include <functional>
#include <input.h>

namespace quillmere::kwin {

// The contract's modifier mask of what KWin reports, and back.
unsigned modifierMask(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers keyboardModifiers(unsigned mask);

// Runs just before KWin's screen-edge filter: a motion that lands in a zone
// never reaches the edge (nor any client) and the pointer goes just outside.
class ZoneFilter final : public KWin::InputEventFilter {
public:
    // onPush hears each new push, once, with where the pointer tried to go.
    ZoneFilter(MotionGuard& guard,
               std::function<void(std::uint32_t, double, double, unsigned)> onPush);
    bool pointerMotion(KWin::PointerMotionEvent* event) override;

private:
    MotionGuard& guard_;
    std::function<void(std::uint32_t, double, double, unsigned)> onPush_;
};

} // namespace quillmere::kwin
