#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

namespace quillmere {

class DBusStatusMenu;
class StatusMenuController;

// One picture of the icon as a host reads it: ARGB32, in network byte order.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    static StatusNotifierPixmap fromImage(const QImage& image);
};

struct StatusNotifierToolTip {
    QString iconName;
    QList<StatusNotifierPixmap> pixmaps;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

// Quillmere's own StatusNotifierItem, with the status menu as its
// com.canonical.dbusmenu menu. It registers with the watcher whenever one runs
// and says whether a host shows it, so that the tray icon of the XEmbed tray
// stands in while none does. A host's activation opens the status menu at the
// point the host gives.
class StatusNotifierItem final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* objectPath = "/StatusNotifierItem";
    static constexpr const char* menuPath = "/MenuBar";

    // The menu must outlive the item.
    StatusNotifierItem(QDBusConnection bus, StatusMenuController& menu, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // The bus name the item is registered under.
    const QString& serviceName() const { return serviceName_; }
    // The icon by its theme name (empty where the theme lacks it) and in pictures.
    void setIcon(const QString& name, const QList<StatusNotifierPixmap>& pixmaps);
    void setToolTip(const QString& text);

    // Whether a host shows the item: the watcher's first answer, then each
    // change as a host or the watcher comes or goes.
    std::function<void(bool present)> onHostChanged;
    // The host asks for the menu at a point in the window system's pixels.
    std::function<void(const QPoint& point)> onActivated;

    // What the item's D-Bus interface reads and calls.
    const QString& iconName() const { return iconName_; }
    const QList<StatusNotifierPixmap>& iconPixmaps() const { return pixmaps_; }
    StatusNotifierToolTip toolTip() const;
    void activate(const QPoint& point);

Q_SIGNALS:
    void iconChanged();
    void toolTipChanged();

private Q_SLOTS:
    void askForHost();

private:
    void registerWithWatcher();
    void setHostPresent(bool present);
    static QDBusMessage hostQuery();
    static bool hostRegistered(const QDBusMessage& reply);

    QDBusConnection bus_;
    QString serviceName_;
    DBusStatusMenu* menu_;
    QDBusServiceWatcher* watcher_;
    QString iconName_;
    QList<StatusNotifierPixmap> pixmaps_;
    QString toolTip_;
    // Unknown until the watcher's first answer.
    std::optional<bool> hostPresent_;
};

} // namespace quillmere

Q_DECLARE_METATYPE(quillmere::StatusNotifierPixmap)
Q_DECLARE_METATYPE(quillmere::StatusNotifierToolTip)
