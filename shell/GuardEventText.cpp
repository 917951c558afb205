/*
 * Turns what the guard reports into text in both languages and lets the caller's localize choose
 * one. Counts are written into both versions before the choice, while refusals take their words
 * from the platform's table, by the kind of trust. The failure text builds on the event text and
 * adds only the case that one leaves empty.
 */
#include "GuardEventText.h"

#include "PlatformTexts.h"

namespace quillmere {

std::string guardEventText(const GuardEvent& event, platform::TrustGrant grant,
                           const ContentViewText::Localize& localize) {
    switch (event.kind) {
    case GuardEventKind::started: {
        const std::string count = std::to_string(event.zoneCount);
        return localize("Mouse guard started. Trigger zones: " + count,
                        "鼠标守卫已启动，触发区数量：" + count);
    }
    case GuardEventKind::noZones:
        return localize("No available trigger zones. Check the target display, Dock position, and "
                        "display arrangement.",
                        "没有可用触发区。请检查目标显示器、Dock 位置和显示器排列");
    case GuardEventKind::targetMissing:
        return localize("The target display is unavailable. Mouse guard paused.",
                        "目标显示器不存在，鼠标守卫已暂停");
    case GuardEventKind::blocked: {
        const std::string count = std::to_string(event.blockedCount);
        return localize("Blocked Dock trigger " + count + " times",
                        "已阻止第 " + count + " 次 Dock 触发");
    }
    case GuardEventKind::runawayStop:
        return {};
    // Both refusals share one path because their words depend on the platform and the grant.
    case GuardEventKind::untrusted:
    case GuardEventKind::tapFailed: {
        const TextPair text = PlatformTexts::text(event.kind == GuardEventKind::untrusted
                                                      ? PlatformText::guardUntrusted
                                                      : PlatformText::guardTapFailed,
                                                  grant);
        return localize(text.english, text.chinese);
    }
    }
    // Reached only by a value outside the listed kinds. Without a default label, a compiler can
    // warn when a new kind has no case.
    return {};
}

std::string guardFailureText(GuardEventKind failure, platform::TrustGrant grant,
                             const ContentViewText::Localize& localize) {
    // The guard's own report has no words for the runaway stop: here it needs some.
    if (failure == GuardEventKind::runawayStop) {
        return localize("Blocking stopped: the pointer was held back too often at once. Turn the "
                        "mode on again to go on.",
                        "已停止阻挡：短时间内阻挡鼠标的次数过多。如需继续，请重新开启该模式。");
    }
    // Only the kind is filled in, which is enough for untrusted and tapFailed, since their texts
    // read no count.
    return guardEventText({.kind = failure}, grant, localize);
}

} // namespace quillmere
