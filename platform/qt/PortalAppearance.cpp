/*
 * Follows the portal's colour scheme and accent colour over D-Bus. The constructor subscribes to
 * SettingChanged and then sends one asynchronous Read for each key. Replies and later signals meet
 * in apply, which parses the value, stores it and emits changed only when it differs from the
 * stored one. A value that does not parse clears the stored one.
 */
#include "PortalAppearance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace quillmere {

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");
const QString accentKey = QStringLiteral("accent-color");

// Read() answers a variant in a variant; SettingChanged sends one variant.
QVariant unwrap(QVariant value) {
    // The exact type is tested besides canConvert, so only a real QDBusVariant is opened and the
    // loop ends at the first plain value.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

} // namespace

PortalAppearance::PortalAppearance(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // Without a connection nothing is subscribed or asked, and both values stay absent.
    if (!bus_.isConnected()) {
        return;
    }
    // Bound to the portal's name: Qt delivers only what its owner sends.
    bus_.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QString, QString, QDBusVariant)));
    // Reading after subscribing means that a change made while the answers are on their way is not
    // missed.
    read(schemeKey);
    read(accentKey);
}

void PortalAppearance::read(const QString& key) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << appearanceGroup << key;
    // As a child of this object the watcher is deleted with it, so a late answer cannot reach a
    // destroyed receiver.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                // Deleted later because the watcher is still emitting its own signal at this
                // point.
                finished->deleteLater();
                // An error reply leaves the stored value as it was.
                if (reply.isValid()) {
                    apply(key, reply.value().variant());
                }
            });
}

void PortalAppearance::settingChanged(const QString& group, const QString& key,
                                      const QDBusVariant& value) {
    // The signal is sent for settings of other groups too, and the key alone would not tell them
    // apart.
    if (group == appearanceGroup) {
        apply(key, value.variant());
    }
}

void PortalAppearance::apply(const QString& key, const QVariant& value) {
    if (key == schemeKey) {
        const auto scheme = parseScheme(value);
        if (scheme != scheme_) {
            scheme_ = scheme;
            Q_EMIT changed();
        }
    } else if (key == accentKey) {
        const auto accent = parseAccent(value);
        if (accent != accent_) {
            accent_ = accent;
            Q_EMIT changed();
        }
    }
}

std::optional<PortalAppearance::Scheme> PortalAppearance::parseScheme(const QVariant& value) {
    const QVariant plain = unwrap(value);
    // The type must match exactly: a signed 1 is refused, not converted to dark.
    if (plain.userType() != QMetaType::UInt) {
        return std::nullopt;
    }
    switch (plain.toUInt()) {
    case 0:
        return Scheme::noPreference;
    case 1:
        return Scheme::dark;
    case 2:
        return Scheme::light;
    default:
        return std::nullopt;
    }
}

std::optional<QColor> PortalAppearance::parseAccent(const QVariant& value) {
    const QVariant plain = unwrap(value);
    double rgb[3] = {-1, -1, -1};
    // A structure from the bus arrives as a QDBusArgument that still has to be unpacked; a list of
    // three doubles is the other form accepted.
    if (plain.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = plain.value<QDBusArgument>();
        // The signature is checked before unpacking, since the extraction below fits only three
        // doubles in a structure.
        if (argument.currentSignature() != QLatin1String("(ddd)")) {
            return std::nullopt;
        }
        argument.beginStructure();
        argument >> rgb[0] >> rgb[1] >> rgb[2];
        argument.endStructure();
    } else if (plain.canConvert<QVariantList>() && plain.toList().size() == 3) {
        const QVariantList list = plain.toList();
        for (int i = 0; i < 3; ++i) {
            if (list[i].userType() != QMetaType::Double) {
                return std::nullopt;
            }
            rgb[i] = list[i].toDouble();
        }
    } else {
        return std::nullopt;
    }
    for (const double component : rgb) {
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(component >= 0.0 && component <= 1.0)) {
            return std::nullopt;
        }
    }
    return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

} // namespace quillmere
