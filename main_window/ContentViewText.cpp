/*
 * Turns the state of the pin, the pop-up block and the displays into the words shown in the window
 * and the tray. The functions keep nothing between calls: the caller passes the state in, and both
 * languages are composed in full before localize picks one, so a name has to be put into both
 * sentences. Where several states hold at once, the order of the tests decides which one is told.
 * Displays are described by their place relative to the main one or, without any geometry, by
 * their position in the list.
 */
#include "ContentViewText.h"

#include <algorithm>
#include <cmath>

namespace quillmere::ContentViewText {

namespace {

// A display's name in the quotation marks of either language.
std::string quotedName(const std::string& name) {
    // An empty name would leave a bare pair of marks, so the texts about a waiting or active pin
    // test for that first and use a wording without a name.
    return "\u201c" + name + "\u201d";
}

} // namespace

std::string lockStatusText(bool pinActive, PinWait wait, const Localize& localize) {
    // An active pin outranks any wait, which is looked at only when the pin is not active.
    if (pinActive) {
        return localize("Pinned", "已固定");
    }
    // Both kinds of wait read the same here; pinNotice tells them apart.
    return wait == PinWait::none ? localize("Not Pinned", "未固定") : localize("Waiting", "等待中");
}

std::string lockButtonTitle(bool pinSet, const Localize& localize) {
    return pinSet ? localize("Unpin Dock", "解除固定 Dock") : localize("Pin Dock", "固定 Dock");
}

std::string pinNotice(PinWait wait, const std::string& displayName, const Localize& localize) {
    // There is no default, so a compiler can warn when a new kind of wait has no text. No wait
    // leaves the switch and gives the empty string.
    switch (wait) {
    case PinWait::forPinnedDisplay:
        if (displayName.empty()) {
            return localize("Waiting for the pinned display: the Dock is pinned to it again when "
                            "it is connected",
                            "正在等待固定的显示器：它重新连接后，Dock 将再次固定到它。");
        }
        return localize("Waiting for " + quotedName(displayName) +
                            ": the Dock is pinned to it again when it is connected",
                        "正在等待" + quotedName(displayName) +
                            "：它重新连接后，Dock 将再次固定到它。");
    case PinWait::forSecondDisplay:
        return localize("Only one display is connected: nothing is blocked until another display "
                        "is connected",
                        "只连接了一个显示器：连接另一个显示器之前，不会阻挡任何边缘。");
    case PinWait::none:
        break;
    }
    return {};
}

std::string stoppedStatusText(const Localize& localize) {
    return localize("Stopped", "已停止");
}

std::string trayToolTip(bool pinActive, bool popUpBlockActive, PinWait wait,
                        const std::string& displayName, const Localize& localize) {
    // The block comes first, then the pin, then the wait: with both block and pin active, the
    // tooltip speaks of the block alone.
    if (popUpBlockActive) {
        return localize("Quillmere: Dock pop-up prevented", "Quillmere：已防止 Dock 弹出");
    }
    if (pinActive) {
        return displayName.empty()
                   ? localize("Quillmere: Dock pinned", "Quillmere：Dock 已固定")
                   : localize("Quillmere: Dock pinned to " + quotedName(displayName),
                              "Quillmere：Dock 已固定到" + quotedName(displayName));
    }
    switch (wait) {
    case PinWait::forPinnedDisplay:
        return displayName.empty() ? localize("Quillmere: waiting for the pinned display",
                                              "Quillmere：正在等待固定的显示器")
                                   : localize("Quillmere: waiting for " + quotedName(displayName),
                                              "Quillmere：正在等待" + quotedName(displayName));
    case PinWait::forSecondDisplay:
        return localize("Quillmere: waiting for a second display",
                        "Quillmere：正在等待第二个显示器");
    case PinWait::none:
        break;
    }
    // Neither mode is active and nothing is awaited: the bare product name, the same in both
    // languages.
    return "Quillmere";
}

std::string displaySectionTitle(PinWait wait, const std::string& displayName,
                                const Localize& localize) {
    // A wait for a second display keeps the ordinary title; only a missing pinned display changes
    // it.
    if (wait != PinWait::forPinnedDisplay) {
        return localize("Choose Display", "选择显示器");
    }
    return displayName.empty() ? localize("Waiting for the pinned display", "正在等待固定的显示器")
                               : localize("Waiting for " + quotedName(displayName),
                                          "正在等待" + quotedName(displayName));
}

std::string hideStatusText(bool popUpBlockActive, const Localize& localize) {
    return popUpBlockActive ? localize("Enabled", "已启用") : localize("Off", "未启用");
}

std::string hideButtonTitle(bool popUpBlockActive, const Localize& localize) {
    return popUpBlockActive ? localize("Allow Dock Pop-Up", "允许 Dock 弹出")
                            : localize("Prevent Dock Pop-Up", "防止 Dock 弹出");
}

// Writes one sentence for each display, in the order given, with its docks joined by commas: docks
// Plank and tint2 on a display named Left give “Left” needs no zone: Plank, tint2 always shows
// there.
std::string shownDockNotice(std::span<const QuillmereModel::ShownDockDisplay> displays,
                            const Localize& localize) {
    std::string notice;
    for (const auto& display : displays) {
        std::string docks;
        for (const std::string& dock : display.docks) {
            docks += (docks.empty() ? "" : ", ") + dock;
        }
        const std::string name = quotedName(display.displayName);
        // The gap between sentences depends on the language too: English needs a space, while the
        // Chinese full stop already brings its own. The first sentence gets none.
        notice += (notice.empty() ? "" : localize(" ", "")) +
                  localize(name + " needs no zone: " + docks + " always shows there.",
                           name + "无需触发区：" + docks + " 在该显示器上始终显示。");
    }
    return notice;
}

std::string hideDescriptionText(bool popUpBlockActive, const TextPair& dockHidingHint,
                                const Localize& localize) {
    if (!popUpBlockActive) {
        return localize("Prevents screen edges from bringing up the Dock",
                        "阻止屏幕边缘触发 Dock 弹出");
    }
    // The hint arrives as a pair of finished texts and goes through the same choice of language as
    // the fixed ones.
    return localize(dockHidingHint.english, dockHidingHint.chinese);
}

std::string displayRoleLabel(const DisplaySnapshot& display,
                             std::span<const DisplaySnapshot> displays, const Localize& localize) {
    if (display.isMain) {
        return localize("Main Display", "主显示器");
    }
    const auto main =
        std::find_if(displays.begin(), displays.end(), [](const auto& d) { return d.isMain; });
    // Without a main display there is nothing to measure from, so the label names no side.
    if (main == displays.end()) {
        return localize("External Display", "外接显示器");
    }
    // Measured from the main display's centre to this one's, so displays of different sizes
    // compare by their middles and not by their corners.
    const double dx = display.frame.midX() - main->frame.midX();
    const double dy = display.frame.midY() - main->frame.midY();
    // The larger offset decides: 300 across and -900 up gives the lower display. A tie counts as
    // sideways, so 1000 by 1000 gives the right display.
    if (std::abs(dx) < std::abs(dy)) {
        // Desktop space: y grows upwards.
        return dy > 0 ? localize("Upper Display", "上方显示器")
                      : localize("Lower Display", "下方显示器");
    }
    if (dx < 0) {
        return localize("Left Display", "左侧显示器");
    }
    if (dx > 0) {
        return localize("Right Display", "右侧显示器");
    }
    // Sideways offset zero and no larger vertical one: the centres coincide, as when one display
    // mirrors the other.
    return localize("External Display", "外接显示器");
}

std::string fallbackDisplayLabel(std::size_t position, const std::optional<TextPair>& platformName,
                                 const Localize& localize) {
    // The platform's name wins over the number, even when the position is not the first.
    if (platformName) {
        return localize(platformName->english, platformName->chinese);
    }
    // Positions count from 0 and the labels from 1: position 0 reads Display 1.
    const std::string number = std::to_string(position + 1);
    return localize("Display " + number, "显示器 " + number);
}

} // namespace quillmere::ContentViewText
