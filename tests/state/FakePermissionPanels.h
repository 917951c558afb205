#pragma once

#include "state/PermissionPanels.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillmere::fake {

class FakeAlertPresenter;

// The alert as a test sees it: its two buttons, its close button, and the
// codes its modal loop was stopped with.
class FakeModalPanel final : public ModalPanel {
public:
    FakeModalPanel(FakeAlertPresenter& presenter, std::function<void()> onOpenSettings,
                   std::function<void()> onCancel, std::function<void()> onWillClose)
        : presenter_(presenter), onOpenSettings_(std::move(onOpenSettings)),
          onCancel_(std::move(onCancel)), onWillClose_(std::move(onWillClose)) {}

    int runModal() override;
    void stopModal(int code) override;
    void close() override {
        ++closeCalls;
        if (!closed) {
            closed = true;
            onWillClose_();
        }
    }

    void pressOpenSettings() { onOpenSettings_(); }
    void pressNotNow() { onCancel_(); }
    void pressCloseButton() { close(); }

    bool closed = false;
    int closeCalls = 0;

private:
    FakeAlertPresenter& presenter_;
    std::function<void()> onOpenSettings_;
    std::function<void()> onCancel_;
    std::function<void()> onWillClose_;
    std::optional<int> stopCode_;
};

class FakeAlertPresenter final : public AlertPresenter {
public:
    void activateApplication() override { ++activations; }
    std::unique_ptr<ModalPanel> createAlertPanel(std::function<void()> onOpenSettings,
                                                 std::function<void()> onCancel,
                                                 std::function<void()> onWillClose) override {
        return std::make_unique<FakeModalPanel>(*this, std::move(onOpenSettings),
                                                std::move(onCancel), std::move(onWillClose));
    }

    // What the user does while the alert is up.
    std::function<void(FakeModalPanel&)> answer = [](FakeModalPanel& panel) {
        panel.pressNotNow();
    };
    int activations = 0;
    int alertsShown = 0;
    std::vector<int> stopCodes; // every stopModal call, in order
    std::vector<bool> closedWhenLoopEnded;
};

inline int FakeModalPanel::runModal() {
    ++presenter_.alertsShown;
    presenter_.answer(*this);
    presenter_.closedWhenLoopEnded.push_back(closed);
    if (!stopCode_) {
        ADD_FAILURE() << "the alert's modal loop was never stopped";
        return -1;
    }
    return *stopCode_;
}

inline void FakeModalPanel::stopModal(int code) {
    presenter_.stopCodes.push_back(code);
    if (!stopCode_) {
        stopCode_ = code;
    }
}

class FakeGuidePanel final : public GuidePanel {
public:
    explicit FakeGuidePanel(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

    void setState(PermissionGuideState state) override { states.push_back(state); }
    Size frameSize() const override { return size; }
    void setFrameOrigin(Point point) override { origin = point; }
    void center() override { ++centerCalls; }
    void orderFrontRegardless() override { visible = true; }
    void makeKeyWindow() override { ++keyCalls; }
    void close() override { visible = false; }

    // The panel's close button and "Done" both end here.
    void pressDone() { onClose_(); }

    // The states shown, with repeats of the same state folded together.
    std::vector<PermissionGuideState> distinctStates() const {
        std::vector<PermissionGuideState> result;
        for (auto state : states) {
            if (result.empty() || result.back() != state) {
                result.push_back(state);
            }
        }
        return result;
    }

    Size size{360, 500};
    std::vector<PermissionGuideState> states;
    std::optional<Point> origin;
    int centerCalls = 0;
    int keyCalls = 0;
    bool visible = false;

private:
    std::function<void()> onClose_;
};

class FakeGuidePresenter final : public GuidePresenter {
public:
    std::unique_ptr<GuidePanel> createGuidePanel(std::function<void()> onClose) override {
        ++panelsCreated;
        auto made = std::make_unique<FakeGuidePanel>(std::move(onClose));
        panel = made.get();
        return made;
    }
    std::optional<Point> pointerLocation() const override { return pointer; }
    std::optional<std::size_t> keyWindowScreenIndex() const override { return keyWindowScreen; }

    std::optional<Point> pointer;
    std::optional<std::size_t> keyWindowScreen;
    int panelsCreated = 0;
    FakeGuidePanel* panel = nullptr; // owned by the guide controller
};

} // namespace quillmere::fake
