#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>
#include <functional>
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
    //
    // A root that declares `composited` learns whether its clear pixels will
    // be see-through; when they will not, a root with a `cornerRadius` above
    // zero is also cut to that rounded shape.
    QQuickWindow* create(const QString& fileName, const QVariantMap& requiredProperties);

    // Asked once per window, as it is built; without it windows are composited.
    void setCompositingCheck(std::function<bool()> check) { compositing_ = std::move(check); }

    bool hasEngine() const { return engine_ != nullptr; }
    int liveWindowCount() const { return liveWindows_; }

private:
    void releaseEngineIfUnused();

    std::unique_ptr<QQmlEngine> engine_;
    std::function<bool()> compositing_;
    int liveWindows_ = 0;
    // The icon font the views draw their symbols with, registered only while
    // the engine exists.
    int iconFont_ = -1;
};

} // namespace quillmere
