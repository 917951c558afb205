// macOS: the event tap, the screens, the Dock's preferences and the rest of
// the system's own services, with the windows' level and behaviour set as
// they appear.

#include "PlatformServices.h"

#include "platform/macos/MacSession.h"
#include "platform/macos/MacWindowStyle.h"

#include <QApplication>
#include <optional>

namespace quillmere {

struct PlatformServices::Impl {
    macos::MacWindowStyle windowStyle;
    std::optional<macos::MacSession> session;
    std::optional<platform::Platform> platform;
};

QString PlatformServices::prepareEnvironment() {
    return {};
}

void PlatformServices::onQtMessage() {}

PlatformServices::PlatformServices(QApplication& app) : impl_(std::make_unique<Impl>()) {
    app.installEventFilter(&impl_->windowStyle);
}

PlatformServices::~PlatformServices() = default;

void PlatformServices::open(platform::MainQueue& queue) {
    impl_->session.emplace();
    impl_->platform.emplace(impl_->session->platform(queue));
}

// The guide offers no such button on macOS: its list takes the dragged icon.
void PlatformServices::openPermissionPlace() {}

platform::Platform& PlatformServices::platform() {
    return *impl_->platform;
}

// The menu-bar item is the status item.
std::unique_ptr<QObject> PlatformServices::createDesktopStatusItem(AppDelegate&, QuillmereModel&) {
    return nullptr;
}

std::unique_ptr<QObject> PlatformServices::createRemoteService(QuillmereRemoteControl&,
                                                               QuillmereModel&) {
    return nullptr;
}

// The windows keep the system's fonts.
void PlatformServices::useInterfaceFont(const QuillmereModelBridge&) {}

} // namespace quillmere
