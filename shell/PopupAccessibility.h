#pragma once

namespace quillmere {

// Qt leaves pop-up windows out of the application's accessible children, so
// a screen reader would never find the open status menu. This puts every
// shown pop-up window of the application among them. Install it once, after
// the application object exists and before a screen reader asks.
class PopupAccessibility final {
public:
    PopupAccessibility() = delete;

    static void install();
};

} // namespace quillmere
