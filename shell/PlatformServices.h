#pragma once

#include "platform/MainQueue.h"
#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <memory>

class QApplication;

namespace quillmere {

class AppDelegate;
class QuillmereModel;
class QuillmereModelBridge;
class QuillmereRemoteControl;

// The services of the desktop this build serves, wired into Qt's event loop.
// The build picks one implementation per platform (shell/linux, shell/macos);
// everything above it sees only the platform's services.
class PlatformServices {
public:
    // Before the application object exists: sets what Qt needs in the
    // environment, and says why nothing can start here (empty when it can).
    static QString prepareEnvironment();
    // From Qt's message handler, for any message: a broken display connection
    // ends the process before Qt goes on with it.
    static void onQtMessage();

    // Right after the application object, so that its display connection is
    // watched from the start.
    explicit PlatformServices(QApplication& app);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Once this process is the one instance; writes a line on stderr for
    // whatever it cannot offer, and stands in with services that say so.
    void open(platform::MainQueue& queue);
    platform::Platform& platform();
    // Opens the place where the user grants what guarding needs (GNOME's
    // Extensions app); nothing where no such place exists.
    void openPermissionPlace();
    // The status items besides Qt's tray icon, where the desktop has its own,
    // made before the launch, which they tell whether to make Qt's icon; they
    // must go before the delegate and the model do.
    std::unique_ptr<QObject> createDesktopStatusItem(AppDelegate& delegate, QuillmereModel& model);
    // The running instance's service for other programs, where the desktop
    // has a bus for it; nothing where it has none.
    std::unique_ptr<QObject> createRemoteService(QuillmereRemoteControl& control,
                                                 QuillmereModel& model);
    // The windows' font, in the bridge's language from now on, where the
    // platform does not keep its own; before the first window.
    static void useInterfaceFont(const QuillmereModelBridge& bridge);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quillmere
