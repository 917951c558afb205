#include "GuardFailureNotifier.h"
#include "ShellTestSupport.h"

#include <QTest>

namespace quillmere::test {

class GuardFailureNotifierTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One notification per failure, in the interface's language, saying why;
    // the same failure again is no news, and nothing is said while all is well.
    void oneNotificationPerFailure() {
        ModelFixture f;
        QStringList sent;
        GuardFailureNotifier notifier(*f.model, platform::TrustGrant::nothing,
                                      [&sent](const QString& summary, const QString& body) {
                                          sent << summary + ": " + body;
                                      });
        f.model->toggleSelectedDisplayLock();
        f.fake.queue.runPending();
        QCOMPARE(sent, QStringList{});

        f.model->toggleSelectedDisplayLock();
        f.fake.taps.refusesTaps = true;
        f.model->toggleSelectedDisplayLock();
        f.fake.queue.runPending();
        f.fake.displays.notify(); // tried again, refused again
        f.fake.queue.runPending();
        QCOMPARE(sent, QStringList{"Quillmere: Could not set the pointer barriers. Make sure this "
                                   "is an X11 session with XInput 2.3 and XFixes."});

        f.model->toggleSelectedDisplayLock(); // off
        f.model->setAppLanguage(QuillmereLanguage::chinese);
        f.model->toggleSelectedDisplayLock();
        f.fake.queue.runPending();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(
            sent.last(),
            "Quillmere: 无法设置指针屏障。请确认当前为支持 XInput 2.3 和 XFixes 的 X11 会话。");
    }
};

namespace {
const bool registered = registerTest<GuardFailureNotifierTests>();
}

} // namespace quillmere::test

#include "GuardFailureNotifierTests.moc"
