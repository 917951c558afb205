/*
 * Builds an UntrustedSession on a fake login item and compares the one screen it lists with Qt's
 * primary screen: frame, main flag, number and stored identity.
 */
#include "ShellTestSupport.h"
#include "platform/fake/FakeServices.h"
#include "platform/qt/UntrustedSession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace quillmere::test {

class UntrustedSessionTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Known by their place in Qt's list and Qt's colour depth, in the form
    // earlier versions stored for this session.
    void screensAreGlobalAndKnownByTheirPlace() {
        UntrustedSession session(std::make_unique<fake::FakeLoginItem>());
        const auto screens = session.displays().screens();
        QCOMPARE(screens.size(), std::size_t(1));
        const QScreen& primary = *QGuiApplication::primaryScreen();
        const double ratio = primary.devicePixelRatio();
        // QScreen gives its geometry in device-independent pixels; the ratio turns it into
        // physical ones, so 800 wide at ratio 2 becomes 1600.
        const Rect frame{0, 0, primary.geometry().width() * ratio,
                         primary.geometry().height() * ratio};
        QVERIFY(screens[0].frame == frame);
        QVERIFY(screens[0].isMain);
        QCOMPARE(screens[0].number, std::optional<std::uint32_t>(1));
        const auto size = [](double value) { return std::to_string(std::lround(value)) + ".0"; };
        // The depth is divided by three as whole numbers: 800 by 600 at ratio 1 and depth 24 gives
        // "Optional(1)-800.0-600.0-Optional(8)-nil", while depth 32 would give 10.
        QCOMPARE(screens[0].identity.id, "Optional(1)-" + size(frame.width) + "-" +
                                             size(frame.height) + "-Optional(" +
                                             std::to_string(primary.depth() / 3) + ")-nil");
        // The former id is the bare place in the list.
        QCOMPARE(screens[0].identity.formerIds, std::vector<std::string>{"1"});
    }
};

namespace {
const bool registered = registerTest<UntrustedSessionTests>();
}

} // namespace quillmere::test

#include "UntrustedSessionTests.moc"
