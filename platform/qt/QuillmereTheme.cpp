/*
 * Settles the scheme and accent at construction and again whenever the portal or the application
 * palette changes, then emits changed(). The two derived colours are computed on first request and
 * kept until the next update.
 */
#include "QuillmereTheme.h"

#include "PortalAppearance.h"
#include "QuillmereThemeColors.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace quillmere {

namespace {

// Above the 4.5:1 of WCAG AA, for the lighter and darker steps the views
// draw around a colour (gradients, hover fills).
constexpr double fillContrast = 5.0;
constexpr double textContrast = 5.5;

} // namespace

QuillmereTheme::QuillmereTheme(const PortalAppearance* portal, QObject* parent)
    : QObject(parent), portal_(portal) {
    update();
    if (qApp) {
        // A filter on the application object sees events for every object, hence the check of
        // watched in eventFilter.
        qApp->installEventFilter(this);
    }
    if (portal_) {
        connect(portal_, &PortalAppearance::changed, this, [this] {
            update();
            Q_EMIT changed();
        });
    }
}

QColor QuillmereTheme::textSurface(bool dark) {
    return dark ? QColor(0x5a, 0x5d, 0x63) : QColor(0xd0, 0xd4, 0xda);
}

bool QuillmereTheme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        update();
        Q_EMIT changed();
    }
    return QObject::eventFilter(watched, event);
}

void QuillmereTheme::update() {
    const QPalette palette = QGuiApplication::palette();
    const auto scheme = portal_ ? portal_->scheme() : std::nullopt;
    // No preference and no answer are treated alike: the palette decides.
    if (scheme == PortalAppearance::Scheme::dark || scheme == PortalAppearance::Scheme::light) {
        dark_ = scheme == PortalAppearance::Scheme::dark;
    } else {
        // A window lightness of 40 under text of 220 means dark; equal values mean light.
        dark_ = palette.color(QPalette::Window).lightness() <
                palette.color(QPalette::WindowText).lightness();
    }
    const auto portalAccent = portal_ ? portal_->accent() : std::nullopt;
    accent_ = portalAccent.value_or(palette.color(QPalette::Highlight));
    // Both derive from the accent, and accentText from dark_ too, so neither may outlive an
    // update.
    accentFill_.reset();
    accentText_.reset();
}

QColor QuillmereTheme::accentFill() const {
    if (!accentFill_) {
        accentFill_ = QuillmereThemeColors::readableOn(accent_, Qt::white, fillContrast);
    }
    return *accentFill_;
}

QColor QuillmereTheme::accentText() const {
    if (!accentText_) {
        accentText_ = QuillmereThemeColors::readableOn(accent_, textSurface(dark_), textContrast);
    }
    return *accentText_;
}

} // namespace quillmere
