#pragma once

#include "state/PermissionPanels.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillmere::fake {

class FakeAlertPresenter;

// The alert as a test sees it: its two buttons and its close button. Its
// presses reach the flow even after it was closed, as a late signal would.
class FakeAlertPanel final : public AlertPanel {
public:
    FakeAlertPanel(FakeAlertPresenter& presenter, std::function<void()> onOpenSettings,
                   std::function<void()> onCancel);
    ~FakeAlertPanel() override;

    void show() override;
    void close() override;

    void pressOpenSettings() { onOpenSettings_(); }
    void pressNotNow() { onCancel_(); }
    // The close button counts as "Not Now".
    void pressCloseButton() { onCancel_(); }

    bool visible = false;

private:
    FakeAlertPresenter& presenter_;
    std::function<void()> onOpenSettings_;
    std::function<void()> onCancel_;
};

class FakeAlertPresenter final : public AlertPresenter {
public:
    void activateApplication() override { ++activations; }
    std::unique_ptr<AlertPanel> createAlertPanel(std::function<void()> onOpenSettings,
                                                 std::function<void()> onCancel) override {
        return std::make_unique<FakeAlertPanel>(*this, std::move(onOpenSettings),
                                                std::move(onCancel));
    }

    // What the user does as soon as the alert is up; nothing: the alert
    // stays up until the test answers it through shownPanel().
    std::function<void(FakeAlertPanel&)> answer = [](FakeAlertPanel& panel) {
        panel.pressNotNow();
    };
    // The panel last shown, while the flow still holds it.
    FakeAlertPanel* shownPanel() const { return panels.empty() ? nullptr : panels.back(); }

    int activations = 0;
    int alertsShown = 0;
    int closes = 0;
    std::vector<FakeAlertPanel*> panels; // those that exist, oldest first
};

inline FakeAlertPanel::FakeAlertPanel(FakeAlertPresenter& presenter,
                                      std::function<void()> onOpenSettings,
                                      std::function<void()> onCancel)
    : presenter_(presenter), onOpenSettings_(std::move(onOpenSettings)),
      onCancel_(std::move(onCancel)) {
    presenter_.panels.push_back(this);
}

inline FakeAlertPanel::~FakeAlertPanel() {
    std::erase(presenter_.panels, this);
}

inline void FakeAlertPanel::close() {
    ++presenter_.closes;
    visible = false;
}

inline void FakeAlertPanel::show() {
    ++presenter_.alertsShown;
    visible = true;
    if (presenter_.answer) {
        presenter_.answer(*this);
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
