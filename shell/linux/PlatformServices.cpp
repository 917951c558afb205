// The Linux desktop: GNOME's Wayland through Quillmere's extension, any X11
// session through the X server's own pointer barriers, and everything else
// through services that say why nothing can be guarded.

#include "PlatformServices.h"

#include "AppDelegate.h"
#include "DesktopNotice.h"
#include "StatusMenuController.h"
#include "engine/QuillmerePlatformText.h"
#include "engine/QuillmerePreferences.h"
#include "platform/gnome/ExtensionOpener.h"
#include "platform/gnome/GnomeSession.h"
#include "platform/gnome/SessionKind.h"
#include "platform/gnome/ShellStatusItem.h"
#include "platform/linux/DesktopSettingsOpener.h"
#include "platform/qt/EnvironmentLanguageSource.h"
#include "platform/qt/QtOpener.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/UntrustedSession.h"
#include "platform/x11/X11ConnectionLoss.h"
#include "platform/x11/X11Session.h"
#include "platform/x11/XdgAutostartLoginItem.h"
#include "state/QuillmereModel.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <malloc.h>
#include <optional>

namespace quillmere {

namespace {

// The backends this session can have, the first that answers serving it.
struct Backends {
    std::unique_ptr<gnome::GnomeSession> gnome;
    std::unique_ptr<x11::X11Session> x11;
    std::unique_ptr<UntrustedSession> untrusted;

    template <typename Service, typename Pick> Service& pick(Pick service) {
        if (gnome) {
            return service(*gnome);
        }
        if (x11) {
            return service(*x11);
        }
        return service(*untrusted);
    }
};

Backends openBackends(gnome::SessionKind kind, platform::MainQueue& queue) {
    Backends backends;
    if (kind == gnome::SessionKind::gnomeWayland) {
        backends.gnome = gnome::GnomeSession::open();
        if (!backends.gnome) {
            std::fputs("Quillmere: GNOME's display configuration does not answer on the session "
                       "bus, so no display can be guarded\n",
                       stderr);
        }
    } else if (kind == gnome::SessionKind::otherWayland) {
        std::fputs("Quillmere: this Wayland desktop lets no program hold the pointer back from a "
                   "screen edge; GNOME (with Quillmere's extension) and X11 sessions can be "
                   "guarded\n",
                   stderr);
    } else {
        backends.x11 =
            x11::X11Session::open(queue, {.displayName = {}, .exitOnConnectionLoss = true});
        if (backends.x11 && !backends.x11->trust().isProcessTrusted()) {
            backends.x11.reset();
        }
    }
    if (!backends.gnome && !backends.x11) {
        backends.untrusted = std::make_unique<UntrustedSession>();
    }
    return backends;
}

// What the process needs once it is the one instance.
struct OpenServices {
    QtSettingsStore settings;
    QtOpener links;
    EnvironmentLanguageSource languages;
    x11::XdgAutostartLoginItem loginItem{x11::runningExecutablePath()};
    Backends backends;
    std::unique_ptr<QSocketNotifier> x11Events;
    std::unique_ptr<desktop::DesktopSettingsOpener> opener;
    // The permission on GNOME's Wayland is the extension: its opener turns it on.
    std::unique_ptr<gnome::ExtensionOpener> extensionOpener;
    std::optional<platform::Platform> platform;

    explicit OpenServices(platform::MainQueue& queue)
        : backends(openBackends(gnome::currentSessionKind(), queue)) {
        if (!settings.problem().isEmpty()) {
            std::fprintf(stderr, "Quillmere: %s\n", qPrintable(settings.problem()));
        }
        if (x11::X11Session* session = backends.x11.get()) {
            x11Events =
                std::make_unique<QSocketNotifier>(session->connectionFd(), QSocketNotifier::Read);
            QObject::connect(x11Events.get(), &QSocketNotifier::activated,
                             [session] { session->processPendingEvents(); });
            // Xlib may have read events into its own queue during any request.
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, x11Events.get(),
                             [session] { session->processPendingEvents(); });
        }
        auto& dock = backends.pick<platform::DockPreferences>(
            [](auto& backend) -> auto& { return backend.dock(); });
        auto& trust = backends.pick<platform::AccessibilityTrust>(
            [](auto& backend) -> auto& { return backend.trust(); });
        // The settings places in the desktop's own programs, said in a notice where there are none.
        opener = std::make_unique<desktop::DesktopSettingsOpener>(
            links,
            [&dock, &trust] {
                const auto name = dock.dockName();
                return desktop::Desktop{qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString(),
                                        name ? desktop::dockKindNamed(*name) : std::nullopt,
                                        trust.grant()};
            },
            [this, &trust](desktop::SettingsPlace place) {
                const TextPair text = platformText(place == desktop::SettingsPlace::accessibility
                                                       ? PlatformText::permissionNotice
                                                       : PlatformText::dockSettingsNotice,
                                                   trust.grant());
                showDesktopNotice(
                    QString::fromStdString(localized(QuillmerePreferences::appLanguage(settings),
                                                     text.english, text.chinese, languages)));
            });
        platform::Opener* permissionOpener = opener.get();
        if (backends.gnome) {
            extensionOpener =
                std::make_unique<gnome::ExtensionOpener>(*opener, QDBusConnection::sessionBus());
            permissionOpener = extensionOpener.get();
        }
        platform.emplace(
            platform::Platform{queue, backends.pick<platform::EventTapFactory>([
                               ](auto& backend) -> auto& { return backend.taps(); }),
                               backends.pick<platform::DisplayList>(
                                   [](auto& backend) -> auto& { return backend.displays(); }),
                               dock, trust, *permissionOpener, settings, languages, loginItem});
    }
};

} // namespace

struct PlatformServices::Impl {
    std::optional<x11::ConnectionLossExit> qtConnectionLoss;
    std::unique_ptr<OpenServices> services;
};

QString PlatformServices::prepareEnvironment() {
    // A fixed threshold: glibc would otherwise raise it after the first large
    // block is freed, and the next window's pictures would then fragment the
    // heap that stays behind when the window closes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // On GNOME's Wayland the windows go through XWayland, where they may still
    // place themselves under the tray icon and on the chosen display.
    if (gnome::currentSessionKind() == gnome::SessionKind::gnomeWayland &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")) {
        return {};
    }
    return QStringLiteral("no X display (DISPLAY is not set)");
}

void PlatformServices::onQtMessage() {
    // Qt warns before it ends a process whose connection broke, with exit().
    if (x11::armedConnectionLost()) {
        x11::endForLostConnection();
    }
}

PlatformServices::PlatformServices(QApplication& app) : impl_(std::make_unique<Impl>()) {
    if (auto* x11App = app.nativeInterface<QNativeInterface::QX11Application>()) {
        impl_->qtConnectionLoss.emplace(x11App->display());
    }
}

PlatformServices::~PlatformServices() = default;

void PlatformServices::open(platform::MainQueue& queue) {
    impl_->services = std::make_unique<OpenServices>(queue);
}

platform::Platform& PlatformServices::platform() {
    return *impl_->services->platform;
}

std::unique_ptr<QObject> PlatformServices::createDesktopStatusItem(AppDelegate& delegate,
                                                                   QuillmereModel& model) {
    gnome::GnomeSession* session = impl_->services->backends.gnome.get();
    // Vanilla GNOME has no tray: the extension's top-bar button stands in.
    if (!session) {
        return nullptr;
    }
    auto item =
        std::make_unique<gnome::ShellStatusItem>(session->shell(), QDBusConnection::sessionBus());
    item->onActivated = [&delegate](const QRect& anchor) { delegate.statusMenu().open(anchor); };
    // Its padlock kept in step as the tray icon is.
    item->setGuarding(model.isGuardRunning());
    auto* refresh = new QTimer(item.get());
    QObject::connect(refresh, &QTimer::timeout, item.get(),
                     [item = item.get(), &model] { item->setGuarding(model.isGuardRunning()); });
    refresh->start(1000);
    return item;
}

} // namespace quillmere
