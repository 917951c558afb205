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
#include "StatusMenuController.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/DesktopSettingsOpener.h"
#include "platform/qt/EnvironmentLanguageSource.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/QtOpener.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QuillmereTheme.h"
#include "platform/qt/UntrustedSession.h"
#include "platform/x11/X11Session.h"
#include "platform/x11/XdgAutostartLoginItem.h"
#include "state/QuillmereAppState.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSocketNotifier>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillmere;
    standardHandler = qInstallMessageHandler(handleQtMessage);
    if (!hasDisplay()) {
        std::fputs("Quillmere: no X display (DISPLAY is not set)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    starting = false;
    if (!firstStartupWarning.isEmpty()) {
        std::fprintf(stderr, "Quillmere: %s\n", qPrintable(firstStartupWarning));
    }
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
    QtSettingsStore settings;
    QtOpener links;
    EnvironmentLanguageSource languages;
    x11::XdgAutostartLoginItem loginItem(QCoreApplication::applicationFilePath().toStdString());

    // The X session when Quillmere can guard it; otherwise one that says the
    // permission is missing, so the user learns why.
    std::unique_ptr<x11::X11Session> session =
        x11::X11Session::open(queue, {.displayName = {}, .exitOnConnectionLoss = true});
    if (session && !session->trust().isProcessTrusted()) {
        session.reset();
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
    } else {
        untrusted = std::make_unique<UntrustedSession>();
    }
    platform::DockPreferences& dock = session ? session->dock() : untrusted->dock();
    platform::AccessibilityTrust& trust = session ? session->trust() : untrusted->trust();
    // The settings places in the desktop's own programs, said in a notice where there are none.
    DesktopSettingsOpener opener(
        links,
        [&dock, &trust] {
            const auto name = dock.dockName();
            return desktop::Desktop{qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString(),
                                    name ? desktop::dockKindNamed(*name) : std::nullopt,
                                    trust.grant()};
        },
        [&settings, &languages, &trust](desktop::SettingsPlace place) {
            const TextPair text = platformText(desktopNoticeText(place), trust.grant());
            showDesktopNotice(
                QString::fromStdString(localized(QuillmerePreferences::appLanguage(settings),
                                                 text.english, text.chinese, languages)));
        });
    platform::Platform platform{queue,
                                session ? session->taps() : untrusted->taps(),
                                session ? session->displays() : untrusted->displays(),
                                dock,
                                trust,
                                opener,
                                settings,
                                languages,
                                loginItem};

    int status = 0;
    {
        QuillmereTheme theme;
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
        // A damaged settings file is rewritten only once the user changes something.
        QObject::connect(&bridge, &QuillmereModelBridge::userChangedSettings,
                         [&settings] { settings.acceptUserChange(); });
        QObject::connect(&delegate.statusMenu(), &StatusMenuController::userChangedSettings,
                         [&settings] { settings.acceptUserChange(); });
        QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                         &AppDelegate::applicationShouldHandleReopen);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                         &AppDelegate::applicationWillTerminate);

        delegate.applicationDidFinishLaunching();
        status = QApplication::exec();
        // While the windows' factory still exists: the guide's panel goes with the model.
        QuillmereAppState::uninstall();
    }
    return status;
}
