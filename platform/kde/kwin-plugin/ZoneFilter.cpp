#include "ZoneFilter.h"

#include "kwin-contract/KWinContract.h"

#include <input_event.h>
#include <pointer_input.h>

namespace quillmere::kwin {

unsigned modifierMask(Qt::KeyboardModifiers modifiers) {
    unsigned mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= contract::shift;
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= contract::control;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= contract::alt;
    }
    if (modifiers & Qt::MetaModifier) {
        mask |= contract::super;
    }
    return mask;
}

Qt::KeyboardModifiers keyboardModifiers(unsigned mask) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (mask & contract::shift) != 0);
    modifiers.setFlag(Qt::ControlModifier, (mask & contract::control) != 0);
    modifiers.setFlag(Qt::AltModifier, (mask & contract::alt) != 0);
    modifiers.setFlag(Qt::MetaModifier, (mask & contract::super) != 0);
    return modifiers;
}

// Any weight below the screen edge's runs before it; this one right after
// the lock screen's, which takes every event while the screen is locked.
ZoneFilter::ZoneFilter(MotionGuard& guard,
                       std::function<void(std::uint32_t, double, double, unsigned)> onPush)
    : KWin::InputEventFilter(KWin::InputFilterOrder::ScreenEdge), guard_(guard),
      onPush_(std::move(onPush)) {
    // The base class takes it out again.
    KWin::input()->installInputEventFilter(this);
}

bool ZoneFilter::pointerMotion(KWin::PointerMotionEvent* event) {
    const double x = event->position.x();
    const double y = event->position.y();
    // The raw flags: a change of them is all the guard compares.
    const Verdict verdict =
        guard_.motion(x, y, static_cast<std::uint32_t>(event->modifiers.toInt()));
    if (verdict.report) [[unlikely]] {
        onPush_(verdict.push, x, y, modifierMask(event->modifiers));
    }
    if (!verdict.hold) {
        return false;
    }
    // KWin applies the warp once this event is done; it comes back through
    // the filters as a motion outside the zones.
    KWin::input()->pointer()->warp(QPointF(verdict.x, verdict.y));
    return true;
}

} // namespace quillmere::kwin
