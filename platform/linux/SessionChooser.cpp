#include "SessionChooser.h"

#include "XdgAutostartLoginItem.h"
#include "platform/gnome/GnomeSession.h"
#include "platform/kde/KdeSession.h"
#include "platform/qt/UntrustedSession.h"
#include "platform/x11/X11Session.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>

namespace quillmere::desktop {
namespace {

// The X connection read whenever it has data and once per loop turn, since
// Xlib may have read events into its own queue during any request.
struct X11Events final : platform::Subscription {
    // Needs a running Qt application, whose event dispatcher it connects to. The session is held
    // by reference and must outlive this object.
    explicit X11Events(x11::X11Session& session)
        : notifier(session.connectionFd(), QSocketNotifier::Read) {
        QObject::connect(&notifier, &QSocketNotifier::activated,
                         [&session] { session.processPendingEvents(); });
        // The notifier is the context object here, so this connection ends with it although the
        // dispatcher lives on.
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &notifier,
                         [&session] { session.processPendingEvents(); });
    }
    QSocketNotifier notifier;
};

std::string programOf(const SessionRequest& request) {
    return request.executablePath.empty() ? runningExecutablePath() : request.executablePath;
}

} // namespace

ChosenSession chooseSession(platform::MainQueue& queue, SessionRequest request) {
    ChosenSession chosen;
    chosen.kind = currentSessionKind();
    if (chosen.kind == SessionKind::gnomeWayland) {
        chosen.session =
            gnome::GnomeSession::open(queue, QDBusConnection::sessionBus(), programOf(request));
        if (!chosen.session) {
            chosen.problem = SessionProblem::gnomeNotAnswering;
        }
    } else if (chosen.kind == SessionKind::kdeWayland) {
        chosen.session =
            kde::KdeSession::open(queue, QDBusConnection::sessionBus(), programOf(request));
        if (!chosen.session) {
            chosen.problem = SessionProblem::kwinNotAnswering;
        }
    } else if ((chosen.kind == SessionKind::otherWayland ||
                chosen.kind == SessionKind::plasma5Wayland) &&
               request.standIn) {
        chosen.problem = chosen.kind == SessionKind::plasma5Wayland ? SessionProblem::plasma5Wayland
                                                                    : SessionProblem::otherWayland;
    } else {
        // Guards are asked for only in a real X11 session; on Wayland this connection reaches just
        // the X server that runs beside the compositor.
        auto x11 =
            x11::X11Session::open(queue, {.displayName = {},
                                          .exitOnConnectionLoss = request.exitOnConnectionLoss,
                                          .executablePath = programOf(request),
                                          .guards = chosen.kind == SessionKind::x11});
        if (!x11) {
            chosen.problem = SessionProblem::noXDisplay;
        } else {
            // On Wayland the problem is recorded even though the connection opened, so the caller
            // can have a session and a problem together.
            if (chosen.kind == SessionKind::plasma5Wayland) {
                chosen.problem = SessionProblem::plasma5Wayland;
            } else if (chosen.kind == SessionKind::otherWayland) {
                chosen.problem = SessionProblem::otherWayland;
            } else if (!x11->trust().isProcessTrusted()) {
                chosen.problem = SessionProblem::unguardedX11;
            }
            if (chosen.problem == SessionProblem::none || !request.standIn) {
                // Made before the move, which leaves x11 empty; the session object itself stays
                // where it is, so the reference remains good.
                chosen.events = std::make_unique<X11Events>(*x11);
                chosen.session = std::move(x11);
            }
        }
    }
    if (!chosen.session && request.standIn) {
        chosen.session = std::make_unique<UntrustedSession>(
            std::make_unique<XdgAutostartLoginItem>(programOf(request)));
    }
    return chosen;
}

} // namespace quillmere::desktop
