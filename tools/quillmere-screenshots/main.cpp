// Renders every window of Quillmere to PNG files, in light and dark and in
// English and Chinese, driving the real model on the fake platform services
// to reach each state. Needs a real X server (the offscreen platform has no
// OpenGL here and drops shadows).
//
//   quillmere-screenshots OUTPUT_DIRECTORY

#include "InterfaceFont.h"
#include "QmlWindowFactory.h"
#include "QuillmereModelBridge.h"
#include "QuillmereTextLanguage.h"
#include "QuillmereWindowController.h"
#include "ShotPresenters.h"
#include "SoftwareRendering.h"
#include "StatusMenuController.h"
#include "WindowCamera.h"
#include "platform/fake/FakePlatform.h"
#include "platform/qt/PortalAppearance.h"
#include "platform/qt/QuillmereTheme.h"
#include "state/QuillmereAccessibilityPermission.h"
#include "state/QuillmereAppState.h"
#include "state/QuillmerePermissionGuideWindowController.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(QuillmerePlugin)

namespace quillmere {

namespace {

struct Variant {
    bool dark;
    bool chinese;
    QString tag;
};

struct Arrangement {
    QString tag;
    std::vector<platform::ScreenDescription> screens;
};

platform::ScreenDescription screen(Rect frame, std::uint32_t number, std::string name, bool isMain,
                                   bool isBuiltIn) {
    auto description =
        fake::makeScreen(frame, number, std::move(name),
                         "5A1C0C8E-0000-4000-8000-00000000000" + std::to_string(number));
    description.isMain = isMain;
    description.isBuiltIn = isBuiltIn;
    return description;
}

// One, two and four displays; the larger ones include a display without a
// name, which its card shows by its stand-by label.
std::vector<Arrangement> arrangements() {
    const auto laptop = screen({0, 0, 1512, 982}, 1, "Built-in Retina Display", true, true);
    return {
        {QStringLiteral("1display"), {laptop}},
        {QStringLiteral("2displays"),
         {laptop, screen({1512, -458, 2560, 1440}, 2, "", false, false)}},
        {QStringLiteral("4displays"),
         {laptop, screen({1512, -458, 2560, 1440}, 2, "DELL U2720Q", false, false),
          screen({-1920, -98, 1920, 1080}, 3, "", false, false),
          screen({0, -2160, 3840, 2160}, 4, "LG HDR 4K with a Rather Long Name", false, false)}},
    };
}

// What a desktop portal would announce: the scheme, and GNOME's blue accent.
void announce(PortalAppearance& appearance, bool dark) {
    const QString group = QStringLiteral("org.freedesktop.appearance");
    appearance.settingChanged(group, QStringLiteral("color-scheme"),
                              QDBusVariant(QVariant::fromValue(dark ? 1u : 2u)));
    appearance.settingChanged(
        group, QStringLiteral("accent-color"),
        QDBusVariant(QVariantList{QVariant(0.208), QVariant(0.518), QVariant(0.894)}));
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The screenshots show GNOME's words, where the permission is Quillmere's extension.
platform::TrustGrant showGnomeWords(fake::FakePlatform& fake) {
    fake.trust.grantKind = platform::TrustGrant::shellExtension;
    return fake.trust.grantKind;
}

class Studio {
public:
    explicit Studio(const QString& directory)
        : camera_(directory), texts_(fake_.settings, fake_.languages, showGnomeWords(fake_)),
          alerts_(factory_, &texts_, &theme_, camera_), guides_(factory_, &texts_, &theme_),
          model_(QuillmereAppState::install(platform_, alerts_, guides_)),
          bridge_(model_, fake_.trust), windows_(factory_, &bridge_, &theme_),
          menu_(model_, windows_, &factory_, &theme_) {
        InterfaceFont::follow(bridge_);
    }

    ~Studio() {
        QuillmereAppState::uninstall();
        // The guide's window goes while its engine still exists.
        settle();
    }

    int run() {
        // Out of every window's way, so that nothing shows a hover state.
        QCursor::setPos(0, 1199);
        for (const Variant& variant : {Variant{false, false, QStringLiteral("light-en")},
                                       Variant{false, true, QStringLiteral("light-zh")},
                                       Variant{true, false, QStringLiteral("dark-en")},
                                       Variant{true, true, QStringLiteral("dark-zh")}}) {
            apply(variant);
            shootMainWindows(variant);
            shootSettings(variant);
            shootMenu(variant);
            shootPermissionFlow(variant);
        }
        std::printf("%d screenshots, %d failed\n", camera_.saved(), camera_.failures());
        return camera_.failures() == 0 ? 0 : 1;
    }

private:
    void apply(const Variant& variant) {
        announce(appearance_, variant.dark);
        model_.setAppLanguage(variant.chinese ? QuillmereLanguage::chinese
                                              : QuillmereLanguage::english);
        pump();
    }

    // Runs the model's queued work, then Qt's.
    void pump(double seconds = 0) {
        fake_.queue.advance(seconds);
        settle();
    }

    void arrange(const Arrangement& arrangement) {
        fake_.displays.change(arrangement.screens);
        pump();
        // The second display is the chosen one, so that a selected card shows.
        model_.selectDisplay(model_.displays()[model_.displays().size() > 1 ? 1 : 0].id);
        pump();
    }

    void setMode(Mode mode) {
        fake_.trust.trusted = true;
        if (model_.mode() != mode) {
            model_.setMode(mode);
        }
        pump();
    }

    void shootMainWindows(const Variant& variant) {
        for (const Arrangement& arrangement : arrangements()) {
            arrange(arrangement);
            for (const auto& [mode, tag] :
                 {std::pair{Mode::off, "idle"}, std::pair{Mode::pin, "pinned"},
                  std::pair{Mode::preventPopUp, "popup-blocked"}}) {
                setMode(mode);
                windows_.show();
                if (QQuickWindow* window = windows_.mainWindow()) {
                    camera_.shoot(*window,
                                  QStringLiteral("main-%1-%2-%3")
                                      .arg(QLatin1String(tag), arrangement.tag, variant.tag));
                }
                windows_.closeMainWindow();
                settle();
            }
        }
        setMode(Mode::off);
    }

    void shootSettings(const Variant& variant) {
        windows_.showSettings();
        if (QQuickWindow* window = windows_.settingsWindow()) {
            camera_.shoot(*window, QStringLiteral("settings-%1").arg(variant.tag));
        }
        windows_.closeMainWindow();
        settle();
    }

    void shootMenu(const Variant& variant) {
        arrange(arrangements()[1]);
        setMode(Mode::pin);
        menu_.open(QRect(1400, 0, 24, 24));
        if (QQuickWindow* window = menu_.window()) {
            camera_.shoot(*window, QStringLiteral("menu-%1").arg(variant.tag));
        }
        menu_.dismiss();
        setMode(Mode::off);
    }

    // "Pin Dock" without the permission: the alert, then the guide waiting,
    // timing out, and seeing the grant.
    void shootPermissionFlow(const Variant& variant) {
        fake_.trust.trusted = false;
        alerts_.setShotName(QStringLiteral("alert-%1").arg(variant.tag));
        texts_.refresh();
        model_.toggleSelectedDisplayLock();
        pump();
        pump(QuillmereAccessibilityPermission::guideDelay);
        shootGuide(QStringLiteral("guide-checking-%1").arg(variant.tag));
        pump(QuillmerePermissionGuideWindowController::timeoutInterval + 1);
        shootGuide(QStringLiteral("guide-timeout-%1").arg(variant.tag));
        fake_.trust.trusted = true;
        pump(QuillmerePermissionGuideWindowController::checkInterval);
        shootGuide(QStringLiteral("guide-success-%1").arg(variant.tag));
        pump(QuillmerePermissionGuideWindowController::closeDelayAfterSuccess);
        setMode(Mode::off);
    }

    void shootGuide(const QString& name) {
        if (QQuickWindow* window = guides_.window()) {
            camera_.shoot(*window, name);
        } else {
            std::fprintf(stderr, "%s: the guide is not shown\n", qPrintable(name));
        }
    }

    fake::FakePlatform fake_;
    platform::Platform platform_ = fake_.platform();
    WindowCamera camera_;
    // No bus: the studio announces the settings itself.
    PortalAppearance appearance_{QDBusConnection(QStringLiteral("none"))};
    QuillmereTheme theme_{&appearance_};
    QmlWindowFactory factory_;
    QuillmereTextLanguage texts_;
    ShotAlertPresenter alerts_;
    ShotGuidePresenter guides_;
    QuillmereModel& model_;
    QuillmereModelBridge bridge_;
    QuillmereWindowController windows_;
    StatusMenuController menu_;
};

} // namespace

} // namespace quillmere

int main(int argc, char** argv) {
    // Transparent corners stay transparent in the pictures.
    QQuickWindow::setDefaultAlphaBuffer(true);
    quillmere::useSoftwareRendering();
    QGuiApplication app(argc, argv);
    // Windows come and go between pictures.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmere-screenshots OUTPUT_DIRECTORY\n");
        return 2;
    }
    if (!QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    int result = 1;
    QTimer::singleShot(0, [&] {
        quillmere::Studio studio(QString::fromLocal8Bit(argv[1]));
        result = studio.run();
        QCoreApplication::exit(result);
    });
    app.exec();
    return result;
}
