/*
 * Builds the status menu as a list of rows from the model and shows it in a pop-up window that
 * grabs keyboard and mouse. Opening refreshes the model, rebuilds the rows, then creates or reuses
 * the window and places it beside the anchor. A row is run by its index; actions that change the
 * model rebuild the list and ask for a new icon, and signals carry both on. The window lasts from
 * open to dismiss, and the event filter turns an outside click, Escape or a foreign close into a
 * dismiss.
 */
#include "StatusMenuController.h"

#include "QmlWindowFactory.h"
#include "QuillmereWindowController.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QScreen>
#include <QVariantMap>
#include <QtMath>
#include <algorithm>
#include <cstdint>

namespace quillmere {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QString kindName(StatusMenuController::RowKind kind) {
    switch (kind) {
    case StatusMenuController::RowKind::toggle:
        return QStringLiteral("switch");
    case StatusMenuController::RowKind::action:
        return QStringLiteral("action");
    case StatusMenuController::RowKind::header:
        return QStringLiteral("header");
    case StatusMenuController::RowKind::separator:
        return QStringLiteral("separator");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind is left out.
    return QStringLiteral("separator");
}

} // namespace

std::string statusMenuDisplayTitle(const DisplaySnapshot& display,
                                   const ContentViewText::Localize& localize) {
    if (!display.isMain) {
        return display.name;
    }
    return display.name + " " + localize("(Main)", "（主要）");
}

StatusMenuController::StatusMenuController(QuillmereModel& model,
                                           QuillmereWindowController& windows,
                                           QmlWindowFactory* factory, QObject* theme,
                                           QObject* parent)
    : QObject(parent), model_(model), windows_(windows), factory_(factory), theme_(theme) {}

// The pointer is null after a dismiss or when no window was made, and deleting null does nothing.
StatusMenuController::~StatusMenuController() {
    delete window_;
}

std::string StatusMenuController::localized(std::string_view english,
                                            std::string_view chinese) const {
    return model_.localized(english, chinese);
}

// Builds the list aside and swaps it in before the signal, so a slot that calls rows() sees the
// new one. Indices after the header depend on the displays: with two, they are rows 6 and 7 and
// Quit is 11; with none, the placeholder is row 6 and Quit is 10.
void StatusMenuController::rebuild() {
    const Mode mode = model_.mode();
    const PinWait wait = model_.pinWait();
    const auto& selected = model_.selectedDisplayID();
    // Each action ends with the icon; the state-changing ones rebuild first.
    const auto changing = [this](std::function<void()> change) {
        // The change runs first so that the new rows read its result. The rebuild destroys the row
        // that stores this function, so whoever runs it must hold a copy.
        return [this, change = std::move(change)] {
            change();
            rebuild();
            Q_EMIT iconUpdateRequested();
        };
    };
    const Row separator{.kind = RowKind::separator, .isEnabled = false};
    std::vector<Row> rows;
    rows.push_back({.kind = RowKind::toggle,
                    .title = localized("Open at Login", "开机自动运行"),
                    .systemImage = "power",
                    .isOn = model_.launchAtLoginEnabled(),
                    .action = changing([this] {
                        // Flips the state found at the click, not the one the row was built with.
                        model_.setLaunchAtLoginEnabled(!model_.launchAtLoginEnabled());
                    })});
    rows.push_back(separator);
    rows.push_back({.kind = RowKind::toggle,
                    .title = localized("Prevent Dock Pop-Up", "防止 Dock 弹出"),
                    .systemImage = "eye.slash",
                    .isOn = mode == Mode::preventPopUp,
                    .action = changing([this] { model_.toggleHideDockOnAllDisplays(); })});
    rows.push_back({.kind = RowKind::toggle,
                    .title = localized("Pin Dock", "固定 Dock"),
                    .systemImage = "lock",
                    .isEnabled = selected.has_value(),
                    // A pin that waits for a display is on: the switch takes it off.
                    .isOn = mode == Mode::pin || wait != PinWait::none,
                    .action = changing([this] { model_.toggleSelectedDisplayLock(); })});
    rows.push_back(separator);
    const ContentViewText::Localize localize = [this](std::string_view english,
                                                      std::string_view chinese) {
        return localized(english, chinese);
    };
    rows.push_back({.kind = RowKind::header,
                    .title = ContentViewText::displaySectionTitle(
                        wait, model_.selectedDisplayName(), localize),
                    .isEnabled = false});
    for (const auto& display : model_.displays()) {
        // The action keeps the display's id by value, because the list this loop walks may have
        // changed by the time the row is clicked.
        rows.push_back({.kind = RowKind::action,
                        .title = statusMenuDisplayTitle(display, localize),
                        .systemImage = "display",
                        .isSelected = selected.has_value() && *selected == display.id,
                        .action = changing([this, id = display.id] { model_.selectDisplay(id); })});
    }
    if (model_.displays().empty()) {
        // An action row only in kind: it is disabled and has no function, so activate passes over
        // it.
        rows.push_back({.kind = RowKind::action,
                        .title = localized("No displays detected", "未检测到显示器"),
                        .systemImage = "display.trianglebadge.exclamationmark",
                        .isEnabled = false});
    }
    rows.push_back(separator);
    // This row and the next two set nothing in the model, so they do without the rebuild.
    rows.push_back({.kind = RowKind::action,
                    .title = localized("Open Window", "打开窗口"),
                    .systemImage = "macwindow",
                    .action = [this] {
                        windows_.show();
                        Q_EMIT iconUpdateRequested();
                    }});
    rows.push_back({.kind = RowKind::action,
                    .title = localized("Settings", "设置"),
                    .systemImage = "gearshape",
                    .action = [this] {
                        windows_.showSettings();
                        Q_EMIT iconUpdateRequested();
                    }});
    // Only signals; ending the application is left to whoever is connected.
    rows.push_back({.kind = RowKind::action,
                    .title = localized("Quit", "退出"),
                    .systemImage = "rectangle.portrait.and.arrow.right",
                    .action = [this] { Q_EMIT quitRequested(); }});
    rows_ = std::move(rows);
    Q_EMIT rowsChanged();
}

// Keeps the order and length of rows_, separators included, so a position in this list is the
// index that activate takes. The functions themselves are not passed on.
QVariantList StatusMenuController::rows() const {
    QVariantList list;
    for (const auto& row : rows_) {
        list.append(QVariantMap{{QStringLiteral("kind"), kindName(row.kind)},
                                {QStringLiteral("title"), qText(row.title)},
                                {QStringLiteral("systemImage"), qText(row.systemImage)},
                                {QStringLiteral("isSelected"), row.isSelected},
                                {QStringLiteral("isEnabled"), row.isEnabled},
                                {QStringLiteral("isOn"), row.isOn}});
    }
    return list;
}

void StatusMenuController::menuWillOpen() {
    // Both refreshes come before the rebuild, which takes the displays and the login state from
    // the model.
    model_.refreshDisplays();
    model_.refreshLaunchAtLoginStatus();
    rebuild();
    Q_EMIT iconUpdateRequested();
}

void StatusMenuController::open(const QRect& anchor) {
    menuWillOpen();
    anchor_ = anchor.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : anchor;
    isOpen_ = true;
    if (const bool fromKeyboard = !anchor_.contains(QCursor::pos());
        fromKeyboard != openedFromKeyboard_) {
        openedFromKeyboard_ = fromKeyboard;
        Q_EMIT openedFromKeyboardChanged();
    }
    // The menu still counts as open here, with its rows ready; only the window steps are left out.
    if (!factory_) {
        return;
    }
    // Opening again while the menu shows reuses the window and moves it to the new anchor. After a
    // dismiss window_ is null and a new one is made.
    if (!window_) {
        window_ = factory_->create(QStringLiteral("StatusMenuWindow.qml"),
                                   {{QStringLiteral("menu"), QVariant::fromValue<QObject*>(this)},
                                    {QStringLiteral("theme"), QVariant::fromValue(theme_)}});
        if (!window_) {
            isOpen_ = false;
            return;
        }
        window_->installEventFilter(this);
        // Rows come and go while it is open (a display appears): stay beside the icon.
        connect(window_, &QWindow::heightChanged, this, &StatusMenuController::place);
    }
    // Placed before it is shown, so that it does not appear elsewhere first and jump.
    place();
    window_->show();
    window_->requestActivate();
    // The grabs follow show() because X11 refuses them for a window that is not viewable.
    window_->setKeyboardGrabEnabled(true);
    window_->setMouseGrabEnabled(true);
    // Tells assistive technology that a pop-up menu began; dismiss sends the matching end.
    QAccessibleEvent started(window_, QAccessible::PopupMenuStart);
    QAccessible::updateAccessibility(&started);
}

void StatusMenuController::place() {
    if (!window_) {
        return;
    }
    // The centre of the anchor decides the screen. If it lies on none, the primary screen serves,
    // and without any screen the window stays where it is.
    const QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    const QRect available =
        availableArea({screen->geometry(), screen->devicePixelRatio()}, screen->availableGeometry(),
                      WindowSystem::monitorWorkAreas());
    window_->setPosition(placement(anchor_, window_->size(), available));
}

QRect StatusMenuController::availableArea(const ScreenArea& screen, const QRect& available,
                                          const std::vector<QRect>& monitorWorkAreas) {
    const QPoint origin = screen.geometry.topLeft();
    // Only the size is scaled; the origin is taken to be in the window system's pixels already. A
    // 1280 by 720 screen at (1920, 0) with ratio 2 covers 2560 by 1440 pixels from that same
    // origin, and the first work area whose centre falls in there is used.
    const QRect native(origin, (QSizeF(screen.geometry.size()) * screen.devicePixelRatio).toSize());
    for (const QRect& area : monitorWorkAreas) {
        if (!native.contains(area.center())) {
            continue;
        }
        const QPointF corner = QPointF(area.topLeft() - origin) / screen.devicePixelRatio;
        // Rounded up to keep clear of a panel: one 61 pixels high at ratio 2 starts the area at
        // 31, as 30 would still lie half under it.
        const QRect logical(origin + QPoint(qCeil(corner.x()), qCeil(corner.y())),
                            (QSizeF(area.size()) / screen.devicePixelRatio).toSize());
        const QRect within = available & logical;
        // A work area that shares nothing with Qt's available area is ignored, rather than leaving
        // no room for the menu.
        return within.isEmpty() ? available : within;
    }
    return available;
}

QPoint StatusMenuController::placement(const QRect& anchor, const QSize& menu,
                                       const QRect& available) {
    // Below an icon in the upper half of the screen, above one in the lower half.
    const bool below = anchor.center().y() < available.center().y();
    int x = anchor.left();
    int y = below ? anchor.bottom() + 1 : anchor.top() - menu.height();
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. In a 1920 by 1080
    // area, a 260 by 400 menu for a 24 by 24 icon at (1890, 0) moves from x 1890 to 1660, with y
    // 24. The outer max wins when the menu is larger than the area, so its top left corner stays
    // visible.
    x = std::max(available.left(), std::min(x, available.right() + 1 - menu.width()));
    y = std::max(available.top(), std::min(y, available.bottom() + 1 - menu.height()));
    return {x, y};
}

void StatusMenuController::openAtHostPoint(const QPoint& hostPoint) {
    std::vector<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    }
    // Should the resulting anchor be empty, open falls back to the pointer.
    open(hostPointAnchor(hostPoint, screens));
}

void StatusMenuController::activate(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) {
        return;
    }
    const Row& row = rows_[static_cast<std::size_t>(index)];
    if (!row.isEnabled || !row.action ||
        (row.kind != RowKind::toggle && row.kind != RowKind::action)) {
        return;
    }
    // A copy: the action rebuilds the rows.
    const auto action = row.action;
    // Closed first, so that the grabs are released before the action shows another window. Display
    // rows are of this kind too, so choosing one closes the menu, while a toggle leaves it open.
    if (row.kind == RowKind::action) {
        dismiss();
    }
    action();
}

void StatusMenuController::dismiss() {
    // Cleared before close(), as are window_ and the event filter, so the close event made here
    // does not queue another dismiss. A second call finds no window and does nothing.
    isOpen_ = false;
    if (QQuickWindow* window = window_) {
        window_ = nullptr;
        window->removeEventFilter(this);
        QAccessibleEvent ended(window, QAccessible::PopupMenuEnd);
        QAccessible::updateAccessibility(&ended);
        window->setMouseGrabEnabled(false);
        window->setKeyboardGrabEnabled(false);
        window->close();
        // Not deleted at once, since dismiss can run from the event filter while the window's own
        // event is still being delivered.
        window->deleteLater();
    }
}

bool StatusMenuController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // With the pointer grabbed, a click anywhere else arrives here.
            const auto* press = static_cast<QMouseEvent*>(event);
            // The position is relative to the window, so a press at (-5, 10) is outside. It is
            // swallowed after closing the menu.
            if (!QRect(QPoint(), window_->size()).contains(press->position().toPoint())) {
                dismiss();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                dismiss();
                return true;
            }
            break;
        case QEvent::Close:
            // Still open means that something other than dismiss closed the window. The cleanup is
            // queued so that it runs after the close event is done.
            if (isOpen_) {
                QMetaObject::invokeMethod(this, &StatusMenuController::dismiss,
                                          Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillmere
