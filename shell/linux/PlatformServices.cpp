// The Linux desktop: GNOME's Wayland through Quillmere's extension, any X11
// session through the X server's own pointer barriers, and everything else
// through services that say why nothing can be guarded.

#include "PlatformServices.h"

#include "AppDelegate.h"
#include "DesktopNotice.h"
#include "InterfaceFont.h"
#include "PlatformTexts.h"
#include "QuillmereBusService.h"
#include "StatusMenuController.h"
#include "StatusNotifierItem.h"
#include "engine/QuillmerePreferences.h"
#include "platform/gnome/ExtensionOpener.h"
#include "platform/gnome/GnomeSession.h"
#include "platform/gnome/ShellStatusItem.h"
#include "platform/kde/KdeSession.h"
#include "platform/kde/PluginOpener.h"
#include "platform/linux/DesktopSettingsOpener.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/SessionChooser.h"
#include "platform/linux/SessionKind.h"
#include "platform/qt/EnvironmentLanguageSource.h"
#include "platform/qt/QtOpener.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/x11/X11ConnectionLoss.h"
#include "platform/x11/X11StartupNotice.h"
#include "state/QuillmereModel.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <malloc.h>
#include <optional>

namespace quillmere {

namespace {

// Holds a model subscription for as long as its parent lives.
class ModelSubscription final : public QObject {
public:
    ModelSubscription(std::unique_ptr<platform::Subscription> subscription, QObject* parent)
        : QObject(parent), subscription_(std::move(subscription)) {}

private:
    std::unique_ptr<platform::Subscription> subscription_;
};

} // namespace

namespace {

// Says why nothing can be guarded where the session is not one Quillmere knows
// how to guard; an X server without the extensions is left to the alert.
void reportProblem(desktop::SessionProblem problem) {
    switch (problem) {
    case desktop::SessionProblem::gnomeNotAnswering:
        std::fputs("Quillmere: GNOME's display configuration does not answer on the session "
                   "bus, so no display can be guarded\n",
                   stderr);
        break;
    case desktop::SessionProblem::kwinNotAnswering:
        std::fputs("Quillmere: KWin does not answer on the session bus, so no display can be "
                   "guarded\n",
                   stderr);
        break;
    case desktop::SessionProblem::plasma5Wayland:
        std::fputs("Quillmere: Plasma 5 on Wayland lets no program hold the pointer back from a "
                   "screen edge; choose the Plasma (X11) session at the login screen, where "
                   "Quillmere guards every panel\n",
                   stderr);
        break;
    case desktop::SessionProblem::otherWayland:
        std::fputs("Quillmere: this Wayland desktop lets no program hold the pointer back from a "
                   "screen edge; GNOME (with Quillmere's extension) and X11 sessions can be "
                   "guarded\n",
                   stderr);
        break;
    case desktop::SessionProblem::none:
    case desktop::SessionProblem::noXDisplay:
    case desktop::SessionProblem::unguardedX11:
        break;
    }
}

// Starts a settings program so that it comes to the front: with a launch id
// the window manager takes as the user's own request.
bool startInFront(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string id = x11::X11StartupNotice::announce({}, program);
    if (id.empty()) {
        return desktop::DesktopSettingsOpener::startProgram(program, arguments);
    }
    const bool started = desktop::DesktopSettingsOpener::startProgramWith(
        program, arguments, {{"DESKTOP_STARTUP_ID", id}, {"XDG_ACTIVATION_TOKEN", id}});
    if (!started) {
        x11::X11StartupNotice::withdraw({}, id);
    }
    return started;
}

// What the process needs once it is the one instance.
struct OpenServices {
    QtSettingsStore settings;
    // Addresses open as the settings programs do: in front.
    QtOpener links{startInFront};
    EnvironmentLanguageSource languages;
    desktop::ChosenSession chosen;
    std::unique_ptr<desktop::DesktopSettingsOpener> opener;
    // The permission on GNOME's Wayland is the extension: its opener turns it on.
    std::unique_ptr<gnome::ExtensionOpener> extensionOpener;
    // On Plasma's Wayland it is the KWin plugin, loaded by its opener.
    std::unique_ptr<kde::PluginOpener> pluginOpener;
    std::optional<platform::Platform> platform;

    explicit OpenServices(platform::MainQueue& queue)
        : chosen(desktop::chooseSession(
              queue, {.executablePath = {}, .exitOnConnectionLoss = true, .standIn = true})) {
        if (!settings.problem().isEmpty()) {
            std::fprintf(stderr, "Quillmere: %s\n", qPrintable(settings.problem()));
        }
        reportProblem(chosen.problem);
        platform::Session& session = *chosen.session;
        auto& dock = session.dock();
        auto& trust = session.trust();
        // The settings places in the desktop's own programs, said in a notice where there are none.
        opener = std::make_unique<desktop::DesktopSettingsOpener>(
            links,
            [&dock, &trust] {
                const auto found = dock.current();
                return desktop::Desktop{qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString(),
                                        found ? desktop::dockKindNamed(found->name) : std::nullopt,
                                        trust.grant()};
            },
            [this, &trust, &dock](desktop::SettingsPlace place) {
                const auto found = dock.current();
                const TextPair text =
                    place == platform::SettingsPlace::permission
                        ? PlatformTexts::text(PlatformText::permissionNotice, trust.grant())
                        : PlatformTexts::dockSettingsNotice(found ? std::optional(found->name)
                                                                  : std::nullopt);
                showDesktopNotice(
                    QString::fromStdString(localized(QuillmerePreferences::appLanguage(settings),
                                                     text.english, text.chinese, languages)));
            },
            startInFront);
        platform::Opener* permissionOpener = opener.get();
        if (gnomeSession()) {
            extensionOpener =
                std::make_unique<gnome::ExtensionOpener>(*opener, QDBusConnection::sessionBus());
            permissionOpener = extensionOpener.get();
        } else if (auto* kde = dynamic_cast<kde::KdeSession*>(chosen.session.get())) {
            pluginOpener = std::make_unique<kde::PluginOpener>(*opener, kde->plugin());
            permissionOpener = pluginOpener.get();
        }
        platform.emplace(platform::Platform{queue, session.taps(), session.displays(), dock, trust,
                                            *permissionOpener, settings, languages,
                                            session.loginItem()});
    }

    // GNOME's Wayland has more to offer than the session's services.
    gnome::GnomeSession* gnomeSession() const {
        return dynamic_cast<gnome::GnomeSession*>(chosen.session.get());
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
    desktop::useOnlyTheSessionBus();
    // On GNOME's Wayland the windows go through XWayland, where they may still
    // place themselves under the tray icon and on the chosen display.
    if (desktop::currentSessionKind() == desktop::SessionKind::gnomeWayland &&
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

void PlatformServices::openPermissionPlace() {
    if (gnome::ExtensionOpener* extensions = impl_->services->extensionOpener.get()) {
        if (!extensions->openExtensionsApp()) {
            // The desktop's own programs for the same place, or a notice that says where it is.
            impl_->services->opener->openSettings(platform::SettingsPlace::permission);
        }
    }
}

platform::Platform& PlatformServices::platform() {
    return *impl_->services->platform;
}

std::unique_ptr<QObject> PlatformServices::createRemoteService(QuillmereRemoteControl& control,
                                                               QuillmereModel& model) {
    auto service =
        std::make_unique<QuillmereBusService>(QDBusConnection::sessionBus(), control, model);
    // Without a session bus, or with the name another Quillmere's, the command line still reaches
    // this one.
    if (!service->start()) {
        return nullptr;
    }
    return service;
}

std::unique_ptr<QObject> PlatformServices::createDesktopStatusItem(AppDelegate& delegate,
                                                                   QuillmereModel& model) {
    auto items = std::make_unique<QObject>();
    // Through a StatusNotifierItem host where one runs; Qt's XEmbed icon stands in otherwise.
    auto* tray =
        new StatusNotifierItem(QDBusConnection::sessionBus(), delegate.statusMenu(), items.get());
    // Qt picks D-Bus or XEmbed for good when it makes its first icon: only once no host runs.
    delegate.setTrayIconShown(false);
    tray->onHostChanged = [&delegate](bool present) { delegate.setTrayIconShown(!present); };
    tray->onActivated = [&delegate](const QPoint& point) {
        delegate.statusMenu().openAtHostPoint(point);
    };
    const auto follow = [tray, &delegate] {
        const QString& symbol = delegate.statusItemSymbol();
        const QString name = AppDelegate::symbolicIconName(symbol);
        QList<StatusNotifierPixmap> pixmaps;
        if (const auto icon = delegate.statusItemPicture(symbol, std::nullopt)) {
            for (const QSize& size : icon->availableSizes()) {
                pixmaps.append(StatusNotifierPixmap::fromImage(icon->pixmap(size).toImage()));
            }
        }
        tray->setIcon(QIcon::hasThemeIcon(name) ? name : QString(), pixmaps);
        tray->setToolTip(delegate.statusItemToolTip());
    };
    QObject::connect(&delegate, &AppDelegate::statusItemChanged, tray, follow);
    follow();

    gnome::GnomeSession* session = impl_->services->gnomeSession();
    // Vanilla GNOME has no tray: the extension's top-bar button stands in.
    if (!session) {
        return items;
    }
    auto* button =
        new gnome::ShellStatusItem(session->shell(), QDBusConnection::sessionBus(), items.get());
    button->onActivated = [&delegate](const QRect& anchor) { delegate.statusMenu().open(anchor); };
    // Its padlock follows the guard's published state.
    button->setGuarding(model.isGuardRunning());
    new ModelSubscription(model.observe([button, &model](ModelField field) {
        if (field == ModelField::guardState) {
            button->setGuarding(model.isGuardRunning());
        }
    }),
                          button);
    return items;
}

void PlatformServices::useInterfaceFont(const QuillmereModelBridge& bridge) {
    InterfaceFont::follow(bridge);
}

} // namespace quillmere
