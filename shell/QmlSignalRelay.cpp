/*
 * Turns a signal named by a string into a function call, through a small QObject that its context
 * owns and deletes.
 */
#include "QmlSignalRelay.h"

#include <cstdio>

namespace quillmere {

QmlSignalRelay::QmlSignalRelay(std::function<void()> function, QObject* context)
    : QObject(context), function_(std::move(function)) {}

void QmlSignalRelay::connect(QObject* sender, const char* signal, QObject* context,
                             std::function<void()> function) {
    auto* relay = new QmlSignalRelay(std::move(function), context);
    if (!QObject::connect(sender, signal, relay, SLOT(fire()))) {
        // SIGNAL() puts a code digit before the signature; + 1 leaves it out of the message.
        std::fprintf(stderr, "Quillmere: the window has no signal %s\n", signal + 1);
    }
}

void QmlSignalRelay::fire() {
    // A copy: the function may destroy the relay's context.
    const auto function = function_;
    function();
}

} // namespace quillmere
