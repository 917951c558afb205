// Quillmere: keeps an auto-hiding dock from popping up on the wrong display.
// The one place that picks the backends and wires them into the event loop.

#include "AppDelegate.h"
#include "DesktopNotice.h"
#include "FramelessWindowShape.h"
#include "QmlWindowFactory.h"
#include "QtAlertPresenter.h"
#include "QtGuidePresenter.h"
#include "QuillmereModelBridge.h"
#include "QuillmereWindowController.h"
#include "SingleInstance.h"
#include "SoftwareRendering.h"
#include "StatusMenuController.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/EnvironmentLanguageSource.h"
#include "platform/qt/PortalAppearance.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/QtOpener.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QuillmereTheme.h"
#if defined(__APPLE__)
#include "platform/macos/MacSession.h"
#include "platform/macos/MacWindowStyle.h"
#else
#include "platform/gnome/ExtensionOpener.h"
#include "platform/gnome/GnomeSession.h"
#include "platform/gnome/SessionKind.h"
#include "platform/gnome/ShellStatusItem.h"
#include "platform/linux/DesktopSettingsOpener.h"
#include "platform/qt/UntrustedSession.h"
#include "platform/x11/X11ConnectionLoss.h"
#include "platform/x11/X11Session.h"
#include "platform/x11/XdgAutostartLoginItem.h"
#endif
#include "state/QuillmereAppState.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <optional>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(QuillmerePlugin)

namespace {

QtMessageHandler standardHandler = nullptr;
// Until the application object stands, Qt's warnings only lead up to its verdict.
bool starting = true;
QString firstStartupWarning;

// Qt ends a process it cannot run (no display, a broken X connection) with
// abort(); one line and an exit status are enough, and no core dump.
void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
#if !defined(__APPLE__)
    // Qt warns before it ends a process whose connection broke, with exit().
    if (quillmere::x11::armedConnectionLost()) {
        quillmere::x11::endForLostConnection();
    }
#endif
    if (type == QtFatalMsg) {
        // The first warning names the cause ("could not connect to display :1").
        const QString cause = firstStartupWarning.isEmpty() ? message : firstStartupWarning;
        std::fprintf(stderr, "Quillmere: %s\n", qPrintable(cause.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        _exit(1);
    }
    if (starting) {
        if (type == QtWarningMsg && firstStartupWarning.isEmpty()) {
            firstStartupWarning = message;
        }
        return;
    }
    standardHandler(type, context, message);
}

bool hasDisplay() {
#if defined(__APPLE__)
    return true;
#else
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY");
#endif
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillmere;
    standardHandler = qInstallMessageHandler(handleQtMessage);
#if !defined(__APPLE__)
    const gnome::SessionKind sessionKind = gnome::currentSessionKind();
    // On GNOME's Wayland the windows go through XWayland, where they may still
    // place themselves under the tray icon and on the chosen display.
    if (sessionKind == gnome::SessionKind::gnomeWayland &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif
    if (!hasDisplay()) {
        std::fputs("Quillmere: no X display (DISPLAY is not set)\n", stderr);
        return 1;
    }
    // A fixed threshold: glibc would otherwise raise it after the first large
    // block is freed, and the next window's pictures would then fragment the
    // heap that stays behind when the window closes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    useSoftwareRendering();
    QApplication app(argc, argv);
#if !defined(__APPLE__)
    std::optional<x11::ConnectionLossExit> qtConnectionLoss;
    if (auto* x11App = app.nativeInterface<QNativeInterface::QX11Application>()) {
        qtConnectionLoss.emplace(x11App->display());
    }
#endif
    starting = false;
    if (!firstStartupWarning.isEmpty()) {
        std::fprintf(stderr, "Quillmere: %s\n", qPrintable(firstStartupWarning));
    }
    QApplication::setFont(QuillmereTheme::font());
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    if (!instance.claim()) {
        if (instance.handOver()) {
            return 0;
        }
        std::fputs("Quillmere: already running, but it does not answer\n", stderr);
        return 1;
    }

    QtMainQueue queue;
#if defined(__APPLE__)
    macos::MacSession session;
    platform::SettingsStore& settings = session.settings;
    platform::LanguageSource& languages = session.languages;
    platform::Platform platform = session.platform(queue);
    macos::MacWindowStyle windowStyle;
    app.installEventFilter(&windowStyle);
#else
    QtSettingsStore settings;
    if (!settings.problem().isEmpty()) {
        std::fprintf(stderr, "Quillmere: %s\n", qPrintable(settings.problem()));
    }
    QtOpener links;
    EnvironmentLanguageSource languages;
    x11::XdgAutostartLoginItem loginItem(x11::runningExecutablePath());

    // GNOME's Wayland through Quillmere's extension; an X session when
    // Quillmere can guard it; otherwise one that says the permission is
    // missing, so the user learns why.
    std::unique_ptr<gnome::GnomeSession> gnomeSession;
    std::unique_ptr<x11::X11Session> session;
    if (sessionKind == gnome::SessionKind::gnomeWayland) {
        gnomeSession = gnome::GnomeSession::open();
        if (!gnomeSession) {
            std::fputs("Quillmere: GNOME's display configuration does not answer on the session "
                       "bus, so no display can be guarded\n",
                       stderr);
        }
    } else if (sessionKind == gnome::SessionKind::otherWayland) {
        std::fputs("Quillmere: this Wayland desktop lets no program hold the pointer back from a "
                   "screen edge; GNOME (with Quillmere's extension) and X11 sessions can be "
                   "guarded\n",
                   stderr);
    } else {
        session = x11::X11Session::open(queue, {.displayName = {}, .exitOnConnectionLoss = true});
        if (session && !session->trust().isProcessTrusted()) {
            session.reset();
        }
    }
    std::unique_ptr<UntrustedSession> untrusted;
    std::unique_ptr<QSocketNotifier> notifier;
    if (session) {
        notifier =
            std::make_unique<QSocketNotifier>(session->connectionFd(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated,
                         [&session] { session->processPendingEvents(); });
        // Xlib may have read events into its own queue during any request.
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock,
                         [&session] { session->processPendingEvents(); });
    } else if (!gnomeSession) {
        untrusted = std::make_unique<UntrustedSession>();
    }
    platform::EventTapFactory& taps = gnomeSession ? gnomeSession->taps()
                                      : session    ? session->taps()
                                                   : untrusted->taps();
    platform::DisplayList& displays = gnomeSession ? gnomeSession->displays()
                                      : session    ? session->displays()
                                                   : untrusted->displays();
    platform::DockPreferences& dock = gnomeSession ? gnomeSession->dock()
                                      : session    ? session->dock()
                                                   : untrusted->dock();
    platform::AccessibilityTrust& trust = gnomeSession ? gnomeSession->trust()
                                          : session    ? session->trust()
                                                       : untrusted->trust();
    // The settings places in the desktop's own programs, said in a notice where there are none.
    desktop::DesktopSettingsOpener opener(
        links,
        [&dock, &trust] {
            const auto name = dock.dockName();
            return desktop::Desktop{qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString(),
                                    name ? desktop::dockKindNamed(*name) : std::nullopt,
                                    trust.grant()};
        },
        [&settings, &languages, &trust](desktop::SettingsPlace place) {
            const TextPair text = platformText(place == desktop::SettingsPlace::accessibility
                                                   ? PlatformText::permissionNotice
                                                   : PlatformText::dockSettingsNotice,
                                               trust.grant());
            showDesktopNotice(
                QString::fromStdString(localized(QuillmerePreferences::appLanguage(settings),
                                                 text.english, text.chinese, languages)));
        });
    // The permission on GNOME's Wayland is the extension: its opener turns it on.
    std::unique_ptr<gnome::ExtensionOpener> extensionOpener;
    if (gnomeSession) {
        extensionOpener =
            std::make_unique<gnome::ExtensionOpener>(opener, QDBusConnection::sessionBus());
    }
    platform::Opener& permissionOpener =
        extensionOpener ? static_cast<platform::Opener&>(*extensionOpener) : opener;
    platform::Platform platform{queue,    taps,      displays, dock, trust, permissionOpener,
                                settings, languages, loginItem};
#endif

    int status = 0;
    {
        PortalAppearance appearance(QDBusConnection::sessionBus());
        QuillmereTheme theme(&appearance);
        QmlWindowFactory factory;
        factory.setCompositingCheck(&FramelessWindowShape::compositorRunning);
        const platform::TrustGrant grant = platform.trust.grant();
        QtAlertPresenter alerts(factory, &theme, settings, languages, grant);
        QtGuidePresenter guides(factory, &theme, settings, languages, platform.displays, grant);
        QuillmereModel& model = QuillmereAppState::install(platform, alerts, guides);
        QuillmereModelBridge bridge(model, platform.trust);
        QuillmereWindowController windows(factory, &bridge, &theme);
        AppDelegate delegate(model, windows, &factory, theme);

        alerts.onWillShowAlert = [&delegate] { delegate.statusMenu().dismiss(); };
#if !defined(__APPLE__)
        // Nothing reaches the settings file before the user changes something.
        QObject::connect(&bridge, &QuillmereModelBridge::userChangedSettings,
                         [&settings] { settings.acceptUserChange(); });
        QObject::connect(&delegate.statusMenu(), &StatusMenuController::userChangedSettings,
                         [&settings] { settings.acceptUserChange(); });
#endif
        QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                         &AppDelegate::applicationShouldHandleReopen);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                         &AppDelegate::applicationWillTerminate);

        delegate.applicationDidFinishLaunching();
#if !defined(__APPLE__)
        // Vanilla GNOME has no tray: the extension's top-bar button stands in,
        // its padlock kept in step as the tray icon is.
        std::unique_ptr<gnome::ShellStatusItem> topBarItem;
        QTimer topBarRefresh;
        if (gnomeSession) {
            topBarItem = std::make_unique<gnome::ShellStatusItem>(gnomeSession->shell(),
                                                                  QDBusConnection::sessionBus());
            topBarItem->onActivated = [&delegate](const QRect& anchor) {
                delegate.statusMenu().open(anchor);
            };
            topBarItem->setGuarding(model.isGuardRunning());
            QObject::connect(&topBarRefresh, &QTimer::timeout, [&topBarItem, &model] {
                topBarItem->setGuarding(model.isGuardRunning());
            });
            topBarRefresh.start(1000);
        }
#endif
        status = QApplication::exec();
        // While the windows' factory still exists: the guide's panel goes with the model.
        QuillmereAppState::uninstall();
    }
    return status;
}
