#include "QmlWindowFactory.h"

#include "FramelessWindowShape.h"
#include "ShadowImageProvider.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <malloc.h>
#include <utility>

namespace quillmere {

namespace {

// Room for the windows' own shadows: their blur and downward offset.
constexpr int shadowMargin = 32;
constexpr int threadPoolWaitMilliseconds = 100;

} // namespace

QmlWindowFactory::QmlWindowFactory(QObject* parent) : QObject(parent) {}

QmlWindowFactory::~QmlWindowFactory() = default;

QQuickWindow* QmlWindowFactory::create(const QString& fileName,
                                       const QVariantMap& requiredProperties) {
    if (!engine_) {
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/"));
        ShadowImageProvider::install(*engine_);
        iconFont_ = QFontDatabase::addApplicationFont(
            QStringLiteral(":/Quillmere/MaterialIcons-Regular.ttf"));
    }
    QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/Quillmere/") + fileName));
    const bool composited = !compositing_ || compositing_();
    QObject* object = component.isReady() ? component.beginCreate(engine_->rootContext()) : nullptr;
    if (object) {
        QVariantMap properties = requiredProperties;
        if (object->metaObject()->indexOfProperty("composited") >= 0) {
            properties.insert(QStringLiteral("composited"), composited);
        }
        component.setInitialProperties(object, properties);
        component.completeCreate();
        if (component.isError()) {
            delete object;
            object = nullptr;
        }
    }
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        std::fprintf(stderr, "Quillmere: cannot build %s: %s\n", qPrintable(fileName),
                     qPrintable(component.errorString().trimmed()));
        delete object;
        QTimer::singleShot(0, this, &QmlWindowFactory::releaseEngineIfUnused);
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Only an X11 window manager can be told where a drawn shadow ends; a
    // window it frames itself has no shadow of its own. Its bindings are
    // evaluated only now.
    if (composited && !window->property("systemFrame").toBool() &&
        window->metaObject()->indexOfProperty("shadowMargin") >= 0 &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        window->setProperty("shadowMargin", shadowMargin);
    }
    window->setVisible(false);
    if (const int radius = window->property("cornerRadius").toInt(); !composited && radius > 0) {
        FramelessWindowShape::clipToRoundedShape(*window, radius);
    }
    if (const int margin = FramelessWindowShape::shadowMargin(*window); margin > 0) {
        FramelessWindowShape::setShadowMargin(*window, margin);
    }
    ++liveWindows_;
    connect(window, &QObject::destroyed, this, [this] {
        --liveWindows_;
        // Later: the window's own teardown is still running.
        QTimer::singleShot(0, this, &QmlWindowFactory::releaseEngineIfUnused);
    });
    return window;
}

void QmlWindowFactory::releaseEngineIfUnused() {
    if (liveWindows_ > 0 || !engine_) {
        return;
    }
    engine_.reset();
    // Qt keeps fonts, rendered glyphs and pictures for later windows; an idle
    // application has no use for them. Removing an application font also
    // empties the font cache.
    QPixmapCache::clear();
    QFontDatabase::removeApplicationFont(std::exchange(iconFont_, -1));
    // Qt's image work ran on pooled threads, idle now; each holds memory of its
    // own until it expires half a minute later.
    QThreadPool::globalInstance()->waitForDone(threadPoolWaitMilliseconds);
    // Hand the freed QML heap back to the system.
    malloc_trim(0);
}

} // namespace quillmere
