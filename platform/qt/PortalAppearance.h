#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

class QDBusVariant;

namespace quillmere {

// The desktop's light or dark preference and accent colour, as the XDG
// desktop portal's Settings interface publishes them, followed live. Either
// is absent while the portal has not answered, has no such setting, or runs
// nowhere.
class PortalAppearance final : public QObject {
    Q_OBJECT

public:
    enum class Scheme { noPreference, dark, light };

    // Asks the portal on `bus` without waiting; the answers arrive as changes.
    explicit PortalAppearance(QDBusConnection bus, QObject* parent = nullptr);

    std::optional<Scheme> scheme() const { return scheme_; }
    std::optional<QColor> accent() const { return accent_; }

    // The portal's value types: color-scheme is a uint32 (0 none, 1 dark,
    // 2 light), accent-color three doubles from 0 to 1 (any other value: none).
    static std::optional<Scheme> parseScheme(const QVariant& value);
    static std::optional<QColor> parseAccent(const QVariant& value);

Q_SIGNALS:
    void changed();

public Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& key);
    void apply(const QString& key, const QVariant& value);

    QDBusConnection bus_;
    std::optional<Scheme> scheme_;
    std::optional<QColor> accent_;
};

} // namespace quillmere
