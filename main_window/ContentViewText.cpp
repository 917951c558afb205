#include "ContentViewText.h"

#include <algorithm>
#include <cmath>

namespace quillmere::ContentViewText {

std::string lockStatusText(bool pinned, const Localize& localize) {
    return pinned ? localize("Pinned", "已固定") : localize("Not Pinned", "未固定");
}

std::string lockButtonTitle(bool pinned, const Localize& localize) {
    return pinned ? localize("Unpin Dock", "解除固定 Dock") : localize("Pin Dock", "固定 Dock");
}

std::string hideStatusText(bool preventingPopUp, const Localize& localize) {
    return preventingPopUp ? localize("Enabled", "已启用") : localize("Off", "未启用");
}

std::string hideButtonTitle(bool preventingPopUp, const Localize& localize) {
    return preventingPopUp ? localize("Allow Dock Pop-Up", "允许 Dock 弹出")
                           : localize("Prevent Dock Pop-Up", "防止 Dock 弹出");
}

std::string hideDescriptionText(bool preventingPopUp, const Localize& localize) {
    return preventingPopUp
               ? localize("If the Dock is still visible, manually enable “Automatically hide and "
                          "show the Dock”",
                          "如果你还看得到 Dock 栏，需要手动开启“自动隐藏和显示程序坞”")
               : localize("Prevents screen edges from bringing up the Dock",
                          "阻止屏幕边缘触发 Dock 弹出");
}

std::string displayRoleLabel(const DisplaySnapshot& display,
                             std::span<const DisplaySnapshot> displays, const Localize& localize) {
    if (display.isMain) {
        return localize("Main Display", "主显示器");
    }
    const auto main =
        std::find_if(displays.begin(), displays.end(), [](const auto& d) { return d.isMain; });
    if (main == displays.end()) {
        return localize("External Display", "外接显示器");
    }
    const double dx = display.frame.midX() - main->frame.midX();
    const double dy = display.frame.midY() - main->frame.midY();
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
    return localize("External Display", "外接显示器");
}

std::string fallbackDisplayLabel(std::size_t position, const Localize& localize) {
    switch (position) {
    case 0:
        return localize("Built-in Display", "内建显示器");
    case 1:
        return localize("Studio Display", "Studio 显示器");
    case 2:
        return localize("HDMI Display", "HDMI 显示器");
    default: {
        const std::string number = std::to_string(position + 1);
        return localize("Display " + number, "显示器 " + number);
    }
    }
}

} // namespace quillmere::ContentViewText
