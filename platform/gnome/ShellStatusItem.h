#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QRect>
#include <functional>
#include <optional>

class QDBusServiceWatcher;

namespace quillmere::gnome {

class ShellConnection;

// Quillmere's status item in GNOME's top bar, which its extension shows while
// no StatusNotifierItem host is there to show the tray icon (vanilla GNOME;
// Ubuntu's AppIndicator extension is such a host). It follows the host and
// the extension coming and going.
class ShellStatusItem final : public QObject {
    Q_OBJECT
public:
    ShellStatusItem(ShellConnection& connection, QDBusConnection bus, QObject* parent = nullptr);
    ~ShellStatusItem() override;

    // The padlock closed while guarding; sent only when it changes.
    void setGuarding(bool guarding);
    // Whether the extension was asked to show the button.
    bool shown() const { return shown_; }

    // Clicked: the button's frame in the shell's coordinates.
    std::function<void(const QRect& anchor)> onActivated;

private:
    void update();
    void askForTrayHost();
    static QDBusMessage hostQuery();
    static bool hostRegistered(const QDBusMessage& reply);

    ShellConnection& connection_;
    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_;
    std::optional<bool> guarding_;
    std::optional<bool> sentGuarding_;
    bool shown_ = false;
    bool hostPresent_ = false; // read when the host's name changes owner
    bool heldByAnother_ = false;
};

} // namespace quillmere::gnome
