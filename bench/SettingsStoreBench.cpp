// A settings write as the user's change makes it, on the main thread: the
// file rewritten beside a stale lock file that QSettings would wait on.

#include "platform/qt/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace quillmere {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}

void BM_UserChangeWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quillmere.conf");
    writeFile(path, "; the user's notes\n[General]\nisQuillmereEnabled=true\n"
                    "selectedDisplayID=\"6D9F3A4E-1B2C-4D5E-8F90-A1B2C3D4E5F6\"\n"
                    "hidesDockOnAllDisplays=false\nappLanguage=\"english\"\n");
    writeFile(path + ".lock", "");
    QtSettingsStore store(path);
    bool enabled = false;
    for (auto _ : state) {
        store.writeBool("isQuillmereEnabled", enabled);
        enabled = !enabled;
    }
    if (!store.isSaved()) {
        state.SkipWithError("the write did not reach the file");
    }
}
BENCHMARK(BM_UserChangeWrite)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillmere
