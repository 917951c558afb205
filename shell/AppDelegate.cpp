/*
 * Keeps the tray icon, its tooltip and the status menu in step with the guard. Launching sets
 * launched_, and until then updateStatusItemIcon returns at once and setTrayIconShown only stores
 * its argument. Afterwards the timer, the status menu and the model subscription all lead to
 * updateStatusItemIcon, which compares with what was shown last and passes on differences. Its
 * pictures are drawn from SVG and cached by symbol and colour. Separately, displayUnderPointer
 * finds which of the model's displays holds the pointer.
 */
#include "AppDelegate.h"

#include "QuillmereWindowController.h"
#include "StatusMenuController.h"
#include "WindowSystem.h"
#include "main_window/ContentViewText.h"
#include "platform/qt/QuillmereTheme.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

namespace quillmere {

namespace {

// In milliseconds. updateStatusItemIcon runs at least this often, so it must stay cheap when
// nothing changed.
constexpr int statusRefreshInterval = 1000;
constexpr std::size_t maxPictures = 8;

} // namespace

AppDelegate::AppDelegate(QuillmereModel& model, QuillmereWindowController& windows,
                         QmlWindowFactory* factory, QuillmereTheme& theme, QObject* parent)
    : QObject(parent), model_(model), windows_(windows),
      statusMenu_(new StatusMenuController(model, windows, factory, &theme, this)) {
    statusRefreshTimer_.setInterval(statusRefreshInterval);
    connect(&statusRefreshTimer_, &QTimer::timeout, this, &AppDelegate::updateStatusItemIcon);
    connect(statusMenu_, &StatusMenuController::iconUpdateRequested, this,
            &AppDelegate::updateStatusItemIcon);
    // Queued, so that the code emitting the signal returns before the application starts to quit.
    connect(statusMenu_, &StatusMenuController::quitRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
}

// Defined here because deleting the tray icon needs the complete QSystemTrayIcon, which the header
// only declares.
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    // Comes first so that the model is already observed when the restore below changes the guard
    // state.
    setupStatusItem();
    // The displays are known before anything shows the state, and the
    // default display chosen at the first start is stored.
    model_.refreshDisplays();
    model_.restoreLockIfNeeded();
    // The model observer reacts only to language and guard state, so a display name changed by the
    // refresh is picked up here.
    updateStatusItemIcon();
}

void AppDelegate::applicationShouldHandleReopen() {
    windows_.show();
}

void AppDelegate::applicationWillTerminate() {
    statusRefreshTimer_.stop();
    modelCancellable_.reset();
}

void AppDelegate::setupStatusItem() {
    // Set before the first update below, which would otherwise return without doing anything.
    launched_ = true;
    observeModelChanges();
    statusMenu_->rebuild();
    // Fills the symbol and tooltip even when no tray icon is wanted, since other code can read
    // them through the accessors.
    updateStatusItemIcon();
    if (trayIconShown_) {
        createTrayIcon();
    }
    statusRefreshTimer_.start();
}

void AppDelegate::setTrayIconShown(bool shown) {
    trayIconShown_ = shown;
    // Before launch the choice is only stored, for setupStatusItem to read. Later, a repeated call
    // finds the icon already as wanted and leaves it alone.
    if (!launched_ || shown == bool(statusItem_)) {
        return;
    }
    if (shown) {
        createTrayIcon();
    } else {
        statusItem_.reset();
    }
}

void AppDelegate::createTrayIcon() {
    statusItem_ = std::make_unique<QSystemTrayIcon>();
    // The new icon has no picture yet; a key left from an earlier icon would make
    // updateStatusItemIcon skip setIcon.
    trayIconPicture_.reset();
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) {
                    statusMenu_->open(statusItem_->geometry());
                }
            });
    updateStatusItemIcon();
    // A tray host that starts later gets the icon then.
    statusItem_->show();
}

void AppDelegate::observeModelChanges() {
    // Called on assignments only, so the language at this moment is skipped.
    modelCancellable_ = model_.observe([this](ModelField field) {
        if (field == ModelField::appLanguage) {
            statusMenu_->rebuild();
            updateStatusItemIcon();
        } else if (field == ModelField::guardState) {
            // The padlock at once; the timer still follows the tray host and its colours.
            updateStatusItemIcon();
        }
    });
}

void AppDelegate::updateStatusItemIcon() {
    if (!launched_) {
        return;
    }
    const bool running = model_.isGuardRunning();
    const bool hides = model_.hidesDockOnAllDisplays();
    // The first two flags are never both true: a guard on one display gives true and false, one
    // hiding the dock everywhere gives false and true, and a stopped guard gives false twice.
    const QString toolTip = QString::fromStdString(ContentViewText::trayToolTip(
        running && !hides, running && hides, model_.pinWait(), model_.selectedDisplayName(),
        [this](std::string_view english, std::string_view chinese) {
            return model_.localized(english, chinese);
        }));
    const QString symbol = running ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
    // Compared with the stored values, not the tray icon, so statusItemChanged is also emitted
    // while Qt's icon is absent.
    if (symbol != shownSymbol_ || toolTip != shownToolTip_) {
        shownSymbol_ = symbol;
        shownToolTip_ = toolTip;
        Q_EMIT statusItemChanged();
    }
    if (!statusItem_) {
        return;
    }
    // Asks the icon itself, because a newly made one has no tooltip even when shownToolTip_ is up
    // to date.
    if (toolTip != statusItem_->toolTip()) {
        statusItem_->setToolTip(toolTip);
    }
    // The same picture again would make the tray redraw it every second.
    auto picture = std::make_pair(symbol, WindowSystem::trayIconForeground());
    if (picture == trayIconPicture_) {
        return;
    }
    statusItem_->setIcon(statusItemPicture(symbol, picture.second).value_or(QIcon()));
    trayIconPicture_ = std::move(picture);
}

namespace {

std::optional<Point> qtPointer() {
    const QPoint pointer = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) {
        return std::nullopt;
    }
    // Qt keeps each screen's corner where the window system has it and scales its size.
    const QRect area = screen->geometry();
    // Only the offset within the screen is scaled. With a corner at (1920, 0), ratio 2 and the
    // pointer at (2020, 50), the offset (100, 50) becomes (200, 100) and the result is (2120,
    // 100).
    const QPointF native =
        QPointF(area.topLeft()) + QPointF(pointer - area.topLeft()) * screen->devicePixelRatio();
    return Point{native.x(), native.y()};
}

} // namespace

std::optional<std::string>
AppDelegate::displayUnderPointer(const platform::DisplayList& displays) const {
    std::optional<Point> pointer;
    if (const auto screen = displays.screenUnderPointer()) {
        // Only the display matters here, so the screen's centre serves as the pointer; it lies
        // well away from edges shared with neighbours.
        pointer = Point{screen->frame.midX(), screen->frame.midY()};
    } else {
        pointer = qtPointer();
    }
    if (!pointer) {
        return std::nullopt;
    }
    // The first match wins, so where frames overlap the model's order decides.
    for (const auto& display : model_.displays()) {
        if (display.cgFrame.contains(*pointer)) {
            return display.id;
        }
    }
    return std::nullopt;
}

// The name serves both as the icon's name for tray hosts and as the SVG's file name in
// statusBarImage; an empty one means an unknown symbol.
QString AppDelegate::symbolicIconName(const QString& symbolName) {
    if (symbolName == QStringLiteral("lock.fill")) {
        return QStringLiteral("quillmere-locked-symbolic");
    }
    if (symbolName == QStringLiteral("lock.open")) {
        return QStringLiteral("quillmere-unlocked-symbolic");
    }
    return {};
}

std::optional<QIcon> AppDelegate::statusItemPicture(const QString& symbolName,
                                                    std::optional<QColor> panelForeground) {
    // The colour is keyed as QRgb because std::map needs an ordering, which QColor lacks. No
    // colour is a key of its own and stands for the white picture with a halo.
    std::pair key(symbolName,
                  panelForeground ? std::optional(panelForeground->rgba()) : std::nullopt);
    if (const auto found = pictures_.find(key); found != pictures_.end()) {
        return found->second;
    }
    // Two symbols in a colour or two; a tray whose colours keep changing starts again.
    if (pictures_.size() >= maxPictures) {
        pictures_.clear();
    }
    // A failed drawing is stored too, as an empty optional, so it is not tried again until the map
    // is cleared.
    return pictures_.emplace(std::move(key), statusBarImage(symbolName, panelForeground))
        .first->second;
}

std::optional<QIcon> AppDelegate::statusBarImage(const QString& symbolName,
                                                 std::optional<QColor> panelForeground) {
    const QString name = symbolicIconName(symbolName);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // The pictures the package installs for StatusNotifier hosts, so that both
    // kinds of tray show the same lock.
    QSvgRenderer renderer(QStringLiteral(":/Quillmere/%1.svg").arg(name));
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    // Only the SVG's shape counts: SourceIn replaces its colours but keeps their alpha. The margin
    // of one pixel, a 14 by 14 drawing at size 16, leaves room for the shifted halo.
    const auto tinted = [&renderer](int size, const QColor& color) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(1, 1, size - 2, size - 2));
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
        return image;
    };
    QIcon icon;
    for (const int size : {16, 18, 22, 24, 32, 36, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        if (!panelForeground) {
            // Four dark copies, each shifted by one pixel, leave a rim around the white lock drawn
            // over them.
            const QImage halo = tinted(size, QColor(0, 0, 0, 190));
            for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                painter.drawImage(offset, halo);
            }
        }
        painter.drawImage(QPoint(0, 0), tinted(size, panelForeground.value_or(QColor(Qt::white))));
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace quillmere
