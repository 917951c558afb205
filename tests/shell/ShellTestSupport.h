#pragma once

#include "platform/fake/FakePlatform.h"
#include "state/QuillmereAccessibilityPermission.h"
#include "state/QuillmereModel.h"
#include "state/QuillmerePermissionGuideWindowController.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillmere::test {

// Every QTest class of this program registers itself here; main runs them all.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory>& registeredTests();
template <typename T> bool registerTest() {
    registeredTests().push_back([] { return std::make_unique<T>(); });
    return true;
}

// Answers every alert with "Not Now" and counts them.
class StubAlertPresenter final : public AlertPresenter {
public:
    void activateApplication() override {}
    std::unique_ptr<AlertPanel> createAlertPanel(std::function<void()>,
                                                 std::function<void()> onCancel) override;
    int alertsShown = 0;
};

class StubGuidePresenter final : public GuidePresenter {
public:
    std::unique_ptr<GuidePanel> createGuidePanel(std::function<void()>) override;
    std::optional<Point> pointerLocation() const override { return std::nullopt; }
    std::optional<std::size_t> keyWindowScreenIndex() const override { return std::nullopt; }
};

inline constexpr const char* leftDisplayID = "6D9F3A4E-1B2C-4D5E-8F90-A1B2C3D4E5F6";
inline constexpr const char* rightDisplayID = "0C1D2E3F-4A5B-4C6D-9E8F-7A6B5C4D3E2F";

platform::ScreenDescription screen(Rect frame, std::uint32_t number, std::string name,
                                   std::string uuid, bool isMain);
// Two displays side by side; the second (right) one is the main display.
std::vector<platform::ScreenDescription> twoScreens();

// The real model on fakes, with the permission flow answered by stubs.
struct ModelFixture {
    explicit ModelFixture(std::vector<platform::ScreenDescription> screens = twoScreens());
    ~ModelFixture();

    fake::FakePlatform fake;
    platform::Platform services;
    StubAlertPresenter alerts;
    StubGuidePresenter guides;
    std::shared_ptr<QuillmerePermissionGuideWindowController> guide;
    std::shared_ptr<QuillmereAccessibilityPermission> permission;
    std::shared_ptr<QuillmereModel> model;
};

} // namespace quillmere::test
