#pragma once

#include <QObject>
#include <functional>

namespace quillmere {

// Connects a signal declared in QML, which has no C++ signature to take the
// address of, to a function. The relay lives as long as context.
class QmlSignalRelay final : public QObject {
    Q_OBJECT

public:
    // signal: a SIGNAL() string, e.g. SIGNAL(closeRequested()).
    static void connect(QObject* sender, const char* signal, QObject* context,
                        std::function<void()> function);

private Q_SLOTS:
    void fire();

private:
    QmlSignalRelay(std::function<void()> function, QObject* context);

    std::function<void()> function_;
};

} // namespace quillmere
