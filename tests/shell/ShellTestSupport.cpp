/*
 * Builds the real model on fake services, with stub panels in place of the permission flow's
 * windows. Showing an alert cancels it at once, and the guide panel ignores what it is told, so no
 * test waits for a user.
 */
#include "ShellTestSupport.h"

namespace quillmere::test {

namespace {

class StubAlertPanel final : public AlertPanel {
public:
    explicit StubAlertPanel(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}
    void show() override {
        // The callback is taken out before it is called, so showing again, even from within it,
        // cannot cancel twice.
        if (onCancel_) {
            std::exchange(onCancel_, nullptr)();
        }
    }
    void close() override { onCancel_ = nullptr; }

private:
    std::function<void()> onCancel_;
};

class StubGuidePanel final : public GuidePanel {
public:
    void setState(PermissionGuideState) override {}
    // A fixed size, as there is no real window to measure.
    Size frameSize() const override { return {360, 500}; }
    void setFrameOrigin(Point) override {}
    void center() override {}
    void orderFrontRegardless() override {}
    void makeKeyWindow() override {}
    void close() override {}
};

} // namespace

std::vector<TestFactory>& registeredTests() {
    // Created on first use, so registrations from static initializers of other files work in
    // whatever order those run.
    static std::vector<TestFactory> tests;
    return tests;
}

// The first callback is dropped unused; only cancelling can ever be answered.
std::unique_ptr<AlertPanel> StubAlertPresenter::createAlertPanel(std::function<void()>,
                                                                 std::function<void()> onCancel) {
    ++alertsShown;
    return std::make_unique<StubAlertPanel>(std::move(onCancel));
}

std::unique_ptr<GuidePanel> StubGuidePresenter::createGuidePanel(std::function<void()>) {
    return std::make_unique<StubGuidePanel>();
}

platform::ScreenDescription screen(Rect frame, std::uint32_t number, std::string name,
                                   std::string uuid, bool isMain) {
    auto description = fake::makeScreen(frame, number, std::move(name), std::move(uuid));
    description.isMain = isMain;
    return description;
}

std::vector<platform::ScreenDescription> twoScreens() {
    return {screen({-1920, 0, 1920, 1080}, 1, "Left Monitor", leftDisplayID, false),
            screen({0, 0, 1920, 1080}, 2, "Right Monitor", rightDisplayID, true)};
}

ModelFixture::ModelFixture(std::vector<platform::ScreenDescription> screens)
    : services(fake.platform()),
      guide(QuillmerePermissionGuideWindowController::create(services, guides)),
      permission(QuillmereAccessibilityPermission::create(services, alerts, guide)) {
    // The screens must be in place before the model is created on the next line.
    fake.displays.set(std::move(screens));
    model = QuillmereModel::create(services, *permission);
}

ModelFixture::~ModelFixture() {
    // Releases the model while the permission object and the services it was created from still
    // exist.
    model.reset();
}

} // namespace quillmere::test
