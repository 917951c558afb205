#include "AppDelegate.h"

#include "QuillmereWindowController.h"
#include "StatusMenuController.h"
#include "SymbolTable.h"
#include "TrayPanelColors.h"
#include "platform/qt/QuillmereTheme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace quillmere {

namespace {

constexpr int statusRefreshInterval = 1000;

QString iconFontFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/Quillmere/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return family;
}

} // namespace

AppDelegate::AppDelegate(QuillmereModel& model, QuillmereWindowController& windows,
                         QmlWindowFactory* factory, QuillmereTheme& theme, QObject* parent)
    : QObject(parent), model_(model), windows_(windows),
      statusMenu_(new StatusMenuController(model, windows, factory, &theme, this)) {
    statusRefreshTimer_.setInterval(statusRefreshInterval);
    connect(&statusRefreshTimer_, &QTimer::timeout, this, &AppDelegate::updateStatusItemIcon);
    connect(statusMenu_, &StatusMenuController::iconUpdateRequested, this,
            &AppDelegate::updateStatusItemIcon);
    connect(statusMenu_, &StatusMenuController::quitRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    setupStatusItem();
    model_.restoreLockIfNeeded();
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
    statusItem_ = std::make_unique<QSystemTrayIcon>();
    statusItem_->setToolTip(QStringLiteral("Quillmere"));
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) {
                    statusMenu_->open(statusItem_->geometry());
                }
            });
    observeModelChanges();
    statusMenu_->rebuild();
    updateStatusItemIcon();
    // A tray host that starts later gets the icon then.
    statusItem_->show();
    statusRefreshTimer_.start();
}

void AppDelegate::observeModelChanges() {
    // Called on assignments only, so the language at this moment is skipped.
    modelCancellable_ = model_.observe([this](ModelField field) {
        if (field == ModelField::appLanguage) {
            statusMenu_->rebuild();
            updateStatusItemIcon();
        }
    });
}

void AppDelegate::updateStatusItemIcon() {
    if (!statusItem_) {
        return;
    }
    const QString symbol =
        model_.isGuardRunning() ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
    // A StatusNotifier host draws a named icon itself; an XEmbed tray shows
    // our picture. Qt takes the first whenever a watcher runs.
    const QString name = symbolicIconName(symbol);
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const bool symbolic =
        QIcon::hasThemeIcon(name) && bus &&
        bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
    const std::optional<QColor> panel = symbolic ? std::nullopt : TrayPanelColors::foreground();
    // The same picture again would make the tray redraw it every second.
    if (symbol == shownSymbol_ && symbolic == shownSymbolic_ && panel == shownPanelForeground_) {
        return;
    }
    shownSymbol_ = symbol;
    shownSymbolic_ = symbolic;
    shownPanelForeground_ = panel;
    statusItem_->setIcon(symbolic ? QIcon::fromTheme(name)
                                  : statusBarImage(symbol, panel).value_or(QIcon()));
}

QString AppDelegate::symbolicIconName(const QString& symbolName) {
    return symbolName == QStringLiteral("lock.fill")
               ? QStringLiteral("quillmere-locked-symbolic")
               : QStringLiteral("quillmere-unlocked-symbolic");
}

std::optional<QIcon> AppDelegate::statusBarImage(const QString& symbolName,
                                                 std::optional<QColor> panelForeground) {
    const std::string_view ligature = materialIconLigature(symbolName.toStdString());
    if (ligature.empty()) {
        return std::nullopt;
    }
    const QString text =
        QString::fromUtf8(ligature.data(), static_cast<qsizetype>(ligature.size()));
    QFont font(iconFontFamily());
    const QColor color = panelForeground.value_or(QColor(Qt::white));
    QIcon icon;
    // 18 x 18 points at the sizes trays ask for.
    for (const int size : {16, 18, 22, 24, 32, 36, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // A 16-point symbol in an 18-point box.
        font.setPixelSize(size * 16 / 18);
        painter.setFont(font);
        if (!panelForeground) {
            painter.setPen(QColor(0, 0, 0, 190));
            for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
                painter.drawText(QRect(offset, QSize(size, size)), Qt::AlignCenter, text);
            }
        }
        painter.setPen(color);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
        painter.end();
        icon.addPixmap(pixmap);
    }
#if defined(__APPLE__)
    // A template image, which the menu bar tints for its own appearance.
    icon.setIsMask(true);
#endif
    return icon;
}

} // namespace quillmere
