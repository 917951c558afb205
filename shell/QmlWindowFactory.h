#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>
#include <memory>

class QQuickWindow;

namespace quillmere {

// Builds the application's windows from the QML roots of the "Quillmere"
// module. The engine exists only while one of its windows does: it is made for
// the first window and released after the last one is destroyed, so an idle
// application holds no QML.
class QmlWindowFactory final : public QObject {
    Q_OBJECT

public:
    explicit QmlWindowFactory(QObject* parent = nullptr);
    ~QmlWindowFactory() override;

    // A new, hidden root window of qrc:/Quillmere/<fileName>, owned by the
    // caller (destroy it with deleteLater). Null, with the QML errors on
    // stderr, when it cannot be built.
    QQuickWindow* create(const QString& fileName, const QVariantMap& requiredProperties);

    bool hasEngine() const { return engine_ != nullptr; }
    int liveWindowCount() const { return liveWindows_; }

private:
    void releaseEngineIfUnused();

    std::unique_ptr<QQmlEngine> engine_;
    int liveWindows_ = 0;
};

} // namespace quillmere
