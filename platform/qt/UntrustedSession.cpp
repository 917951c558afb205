#include "UntrustedSession.h"

#include "DesktopSpace.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <algorithm>

namespace quillmere {

namespace {

class QtScreenList final : public platform::DisplayList {
public:
    std::vector<platform::ScreenDescription> screens() const override {
        std::vector<platform::ScreenDescription> screens;
        const QScreen* primary = QGuiApplication::primaryScreen();
        auto list = QGuiApplication::screens();
        // Primary first, as the display list promises.
        std::stable_partition(list.begin(), list.end(),
                              [primary](const QScreen* s) { return s == primary; });
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QScreen& screen = *list[i];
            platform::ScreenDescription description;
            description.frame = DesktopSpace::globalFrame(screen);
            description.visibleFrame = DesktopSpace::globalVisibleFrame(screen);
            description.name =
                (screen.model().isEmpty() ? screen.name() : screen.model()).toStdString();
            // Only tells the screens of this arrangement apart.
            description.number = static_cast<std::uint32_t>(i + 1);
            // Qt tells the colour depth, and no colour space.
            description.identity =
                platform::ScreenIdentity::of({.number = description.number,
                                              .width = description.frame.width,
                                              .height = description.frame.height,
                                              .colour = {screen.depth() / 3, std::nullopt}});
            description.isMain = &screen == primary;
            const QString connector = screen.name();
            description.isBuiltIn = connector.startsWith(QLatin1String("eDP")) ||
                                    connector.startsWith(QLatin1String("LVDS")) ||
                                    connector.startsWith(QLatin1String("DSI"));
            screens.push_back(std::move(description));
        }
        return screens;
    }

    // The caller must keep the returned subscription, as destroying it ends the notifications. One
    // rearrangement can call onChange several times, since geometry, available geometry and the
    // screen list signal separately.
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override {
        auto subscription = std::make_unique<ScreenSubscription>();
        // Every connection below uses this object as its context, so Qt drops them all when it is
        // destroyed with the subscription. It lives on the heap and keeps its address when the
        // unique_ptr is returned.
        QObject* context = &subscription->context;
        const auto watch = [context, onChange](QScreen* screen) {
            QObject::connect(screen, &QScreen::geometryChanged, context, onChange);
            QObject::connect(screen, &QScreen::availableGeometryChanged, context, onChange);
        };
        for (QScreen* screen : QGuiApplication::screens()) {
            watch(screen);
        }
        // A screen added later needs its own geometry connections, or its later moves and resizes
        // would go unnoticed.
        QObject::connect(qApp, &QGuiApplication::screenAdded, context,
                         [watch, onChange](QScreen* s) {
                             watch(s);
                             onChange();
                         });
        QObject::connect(qApp, &QGuiApplication::screenRemoved, context, onChange);
        QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, context, onChange);
        return subscription;
    }

private:
    struct ScreenSubscription final : platform::Subscription {
        QObject context;
    };
};

// Creation always yields null, so the handlers are never called.
class RefusedTaps final : public platform::EventTapFactory {
public:
    std::unique_ptr<platform::EventTap> create(platform::TapHandlers) override { return nullptr; }
};

class NoTrust final : public platform::AccessibilityTrust {
public:
    bool isProcessTrusted() const override { return false; }
    platform::TrustGrant grant() const override { return platform::TrustGrant::unavailable; }
};

// There is no dock state to report and so nothing to subscribe to: callers get an empty optional
// and a null subscription.
class NoDock final : public platform::Dock {
public:
    std::optional<platform::DockState> current() const override { return std::nullopt; }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()>) override {
        return nullptr;
    }
};

} // namespace

// Held by pointer so that the header needs only the name of this type.
struct UntrustedSession::Services {
    QtScreenList displays;
    RefusedTaps taps;
    NoTrust trust;
    NoDock dock;
};

UntrustedSession::UntrustedSession(std::unique_ptr<platform::LoginItem> loginItem)
    : services_(std::make_unique<Services>()), loginItem_(std::move(loginItem)) {}

// Defined here because destroying the unique_ptr needs Services to be complete.
UntrustedSession::~UntrustedSession() = default;

platform::DisplayList& UntrustedSession::displays() {
    return services_->displays;
}

platform::EventTapFactory& UntrustedSession::taps() {
    return services_->taps;
}

platform::AccessibilityTrust& UntrustedSession::trust() {
    return services_->trust;
}

platform::Dock& UntrustedSession::dock() {
    return services_->dock;
}

// The constructor must have been given a login item, as this dereferences it unchecked.
platform::LoginItem& UntrustedSession::loginItem() {
    return *loginItem_;
}

} // namespace quillmere
