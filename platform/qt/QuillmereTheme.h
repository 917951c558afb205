#pragma once

#include <QColor>
#include <QObject>
#include <optional>

namespace quillmere {

class PortalAppearance;

// The light or dark appearance and the accent colour. They come from the
// desktop portal where it states them, otherwise from the application
// palette, and follow changes of either while the application runs.
class QuillmereTheme final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    // The accent darkened where white text on it would not reach 4.5:1.
    Q_PROPERTY(QColor accentFill READ accentFill NOTIFY changed)
    // The accent moved away from the scheme's surfaces until text in it reads.
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)

public:
    explicit QuillmereTheme(const PortalAppearance* portal = nullptr, QObject* parent = nullptr);

    bool dark() const { return dark_; }
    QColor accent() const { return accent_; }
    QColor accentFill() const;
    QColor accentText() const;

    // The lightest surface accent text lies on in the dark scheme, and the
    // darkest in the light one.
    static QColor textSurface(bool dark);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    const PortalAppearance* portal_;
    bool dark_ = false;
    QColor accent_;
    // Worked out when first asked for: only windows need them, and an idle
    // application need not page in the arithmetic.
    mutable std::optional<QColor> accentFill_;
    mutable std::optional<QColor> accentText_;
};

} // namespace quillmere
