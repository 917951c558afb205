// Quillmere: keeps an auto-hiding dock from popping up on the wrong display.
// Wires the platform's services, which the build picks, into the application.

#include "AppDelegate.h"
#include "CommandClient.h"
#include "CommandLine.h"
#include "GuardFailureNotifier.h"
#include "PlatformServices.h"
#include "PopupAccessibility.h"
#include "QmlWindowFactory.h"
#include "QtAlertPresenter.h"
#include "QtGuidePresenter.h"
#include "QuillmereModelBridge.h"
#include "QuillmereRemoteControl.h"
#include "QuillmereWindowController.h"
#include "SingleInstance.h"
#include "SoftwareRendering.h"
#include "StatusMenuController.h"
#include "WindowSystem.h"
#include "platform/qt/PortalAppearance.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/QuillmereTheme.h"
#include "state/QuillmereAppState.h"

#include <QApplication>
#include <QDBusConnection>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

// A statically linked QML plugin has to be named in the program, or the linker may drop it and its
// types would be missing at run time.
Q_IMPORT_QML_PLUGIN(QuillmerePlugin)

namespace {

// Filled by main with the handler that ours replaces. Messages are forwarded to it only once
// starting is false, by which time it is set.
QtMessageHandler standardHandler = nullptr;
// Until the application object stands, Qt's warnings only lead up to its verdict.
bool starting = true;
// Used twice: as the cause when Qt gives up during startup, and as the one warning main prints
// when startup succeeds after all.
QString firstStartupWarning;

// Qt ends a process it cannot run (no display, a broken X connection) with
// abort(); one line and an exit status are enough, and no core dump.
void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    quillmere::PlatformServices::onQtMessage();
    if (type == QtFatalMsg) {
        // The first warning names the cause ("could not connect to display :1").
        const QString cause = firstStartupWarning.isEmpty() ? message : firstStartupWarning;
        // Only the first line is printed: Qt's message may go on with several lines of advice.
        std::fprintf(stderr, "Quillmere: %s\n", qPrintable(cause.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        // Leaves before Qt reaches its abort(). No destructors or exit handlers run, which is why
        // stderr is flushed by hand above.
        _exit(1);
    }
    if (starting) {
        if (type == QtWarningMsg && firstStartupWarning.isEmpty()) {
            firstStartupWarning = message;
        }
        // Everything else said during startup is dropped, later warnings included.
        return;
    }
    standardHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillmere;
    switch (const CommandLine line = CommandLine::parse(argc, argv); line.request) {
    case CommandLine::Request::help:
        printHelp(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Request::version:
        printVersion(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Request::invalid:
        std::fprintf(stderr, "quillmere: %s; try 'quillmere --help'\n", line.problem.c_str());
        return exitUsage;
    case CommandLine::Request::command: {
        // Only a socket to the running instance: no display, no window system.
        QCoreApplication client(argc, argv);
        return CommandClient(QCoreApplication::applicationFilePath()).run(line.command);
    }
    case CommandLine::Request::run:
        break;
    }
    const bool startedForCommand = CommandClient::startedForCommand();
    standardHandler = qInstallMessageHandler(handleQtMessage);
    if (const QString missing = PlatformServices::prepareEnvironment(); !missing.isEmpty()) {
        std::fprintf(stderr, "Quillmere: %s\n", qPrintable(missing));
        return 1;
    }
    useSoftwareRendering();
    QApplication app(argc, argv);
    PlatformServices services(app);
    starting = false;
    if (!firstStartupWarning.isEmpty()) {
        std::fprintf(stderr, "Quillmere: %s\n", qPrintable(firstStartupWarning));
    }
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setQuitOnLastWindowClosed(false);
    PopupAccessibility::install();

    SingleInstance instance;
    if (!instance.claim()) {
        // The command that started this one reaches the running instance itself.
        if (startedForCommand) {
            return 0;
        }
        if (instance.handOver()) {
            return 0;
        }
        std::fputs("Quillmere: already running, but it does not answer\n", stderr);
        return 1;
    }

    QtMainQueue queue;
    services.open(queue);
    platform::Platform& platform = services.platform();

    int status = 0;
    {
        PortalAppearance appearance(QDBusConnection::sessionBus());
        QuillmereTheme theme(&appearance);
        QmlWindowFactory factory;
        factory.setCompositingCheck(&WindowSystem::compositorRunning);
        const platform::TrustGrant grant = platform.trust.grant();
        QtAlertPresenter alerts(factory, &theme, platform.settings, platform.languages, grant);
        QtGuidePresenter guides(factory, &theme, platform.settings, platform.languages,
                                platform.displays, grant);
        guides.onOpenPermissionPlace = [&services] { services.openPermissionPlace(); };
        QuillmereModel& model = QuillmereAppState::install(platform, alerts, guides);
        QuillmereModelBridge bridge(model, platform.trust);
        PlatformServices::useInterfaceFont(bridge);
        QuillmereWindowController windows(factory, &bridge, &theme);
        AppDelegate delegate(model, windows, &factory, theme);
        GuardFailureNotifier failures(
            model, grant,
            GuardFailureNotifier::desktopNotifications(QDBusConnection::sessionBus()));

        alerts.onWillShowAlert = [&delegate] { delegate.statusMenu().dismiss(); };
        QuillmereRemoteControl control(
            model, grant,
            {.displayUnderPointer =
                 [&delegate, &platform] { return delegate.displayUnderPointer(platform.displays); },
             .changed =
                 [&delegate] {
                     delegate.statusMenu().rebuild();
                     delegate.updateStatusItemIcon();
                 },
             .reopen = [&delegate] { delegate.applicationShouldHandleReopen(); },
             .quit =
                 [] {
                     QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
                 },
             .trayIcon =
                 [&delegate] {
                     return std::pair(delegate.statusItemSymbol().toStdString(),
                                      delegate.statusItemToolTip().toStdString());
                 }});
        instance.setHandler(
            [&control](const RemoteCommand& command) { return control.run(command); });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                         &AppDelegate::applicationWillTerminate);

        // Before the launch: the desktop's own item decides whether Qt's tray icon is made.
        const auto desktopStatusItem = services.createDesktopStatusItem(delegate, model);
        delegate.applicationDidFinishLaunching();
        // Commands find the state the launch restored.
        instance.listen();
        const auto service = services.createRemoteService(control, model);
        status = QApplication::exec();
        // While the windows' factory still exists: the guide's panel goes with the model.
        QuillmereAppState::uninstall();
    }
    return status;
}
