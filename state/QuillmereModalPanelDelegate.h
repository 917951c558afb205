#pragma once

#include "PermissionPanels.h"

namespace quillmere {

// Ends the modal loop of its panel exactly once, whether a button or the
// panel's close button gets there first.
class QuillmereModalPanelDelegate {
public:
    bool didStopModal() const { return didStopModal_; }

    void stopModalOnce(ModalPanel& panel, int code) {
        if (!didStopModal_) {
            didStopModal_ = true;
            panel.stopModal(code);
        }
    }

    // Closing the panel by its close button counts as "Not Now".
    void windowWillClose(ModalPanel& panel) { stopModalOnce(panel, modalResponseNotNow); }

private:
    bool didStopModal_ = false;
};

} // namespace quillmere
