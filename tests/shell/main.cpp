/*
 * Runs each registered Qt test suite in one process and returns 1 if any of them had a failure.
 */
#include "ShellTestSupport.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuillmerePlugin)

int main(int argc, char** argv) {
    // The platform plugin is chosen while QApplication is constructed, so the default must be set
    // before; a value from outside wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Redirects standard paths to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int failures = 0;
    for (const auto& make : quillmere::test::registeredTests()) {
        auto test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
