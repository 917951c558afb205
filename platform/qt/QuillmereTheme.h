#pragma once

#include <QColor>
#include <QObject>

namespace quillmere {

// The light or dark appearance and the accent colour, from the application
// palette; follows palette changes while the application runs.
class QuillmereTheme final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)

public:
    explicit QuillmereTheme(QObject* parent = nullptr);

    bool dark() const { return dark_; }
    QColor accent() const { return accent_; }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readPalette();

    bool dark_ = false;
    QColor accent_;
};

} // namespace quillmere
