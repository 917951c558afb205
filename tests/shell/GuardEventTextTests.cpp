/*
 * Checks the sentences that guard events are reported with, in both languages. Fixed sentences
 * come from a table, and those with a number are spelled out in their test. Refusals are compared
 * with the platform texts for each grant, so those cases check which text is chosen and not how it
 * is worded.
 */
#include "GuardEventText.h"
#include "ShellTestSupport.h"
#include "shell/PlatformTexts.h"

#include <QTest>

namespace quillmere::test {

namespace {

ContentViewText::Localize language(bool chinese) {
    return [chinese](std::string_view english, std::string_view zh) {
        return std::string(chinese ? zh : english);
    };
}

// The default grant serves the cases outside the refusal test, which are checked with this one
// grant only.
QString said(const GuardEvent& event, bool chinese,
             platform::TrustGrant grant = platform::TrustGrant::accessibilityPermission) {
    return QString::fromStdString(guardEventText(event, grant, language(chinese)));
}

} // namespace

class GuardEventTextTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyReportInBothLanguages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        const auto row = [](const char* name, GuardEventKind kind, const char* english,
                            const char* chinese) {
            QTest::newRow(name) << static_cast<int>(kind) << QString::fromUtf8(english)
                                << QString::fromUtf8(chinese);
        };
        row("no zones", GuardEventKind::noZones,
            "No available trigger zones. Check the target display, Dock position, and display "
            "arrangement.",
            "没有可用触发区。请检查目标显示器、Dock 位置和显示器排列");
        row("target missing", GuardEventKind::targetMissing,
            "The target display is unavailable. Mouse guard paused.",
            "目标显示器不存在，鼠标守卫已暂停");
        // The empty texts are a real expectation: this event must yield no sentence in either
        // language.
        row("runaway stop", GuardEventKind::runawayStop, "", "");
    }
    void everyReportInBothLanguages() {
        QFETCH(int, kind);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // Only the kind is set, so these sentences are checked with the counts at their defaults.
        const GuardEvent event{static_cast<GuardEventKind>(kind)};
        QCOMPARE(said(event, false), english);
        QCOMPARE(said(event, true), chinese);
    }

    void countsAreSaidInTheirPlace() {
        QCOMPARE(said({GuardEventKind::started, 2}, false),
                 "Mouse guard started. Trigger zones: 2");
        QCOMPARE(said({GuardEventKind::started, 2}, true), "鼠标守卫已启动，触发区数量：2");
        // The count is set by name because a second positional value, as in the started events
        // above, would land in the number of zones. The Chinese sentence speaks of the 181st block
        // where the English one says 181 times, yet both take the same number.
        const GuardEvent blocked{.kind = GuardEventKind::blocked, .blockedCount = 181};
        QCOMPARE(said(blocked, false), "Blocked Dock trigger 181 times");
        QCOMPARE(said(blocked, true), "已阻止第 181 次 Dock 触发");
    }

    void refusalsNameWhatTheTrustTakes() {
        for (const auto grant :
             {platform::TrustGrant::accessibilityPermission, platform::TrustGrant::shellExtension,
              platform::TrustGrant::nothing}) {
            for (const bool chinese : {false, true}) {
                // Looks up the expected text in PlatformTexts, so a change of wording there needs
                // no change here.
                const auto pick = [&](PlatformText text) {
                    const TextPair pair = PlatformTexts::text(text, grant);
                    // Pointer and length must come from the same language. The length is passed
                    // because a string view need not end in a zero byte.
                    return QString::fromUtf8(chinese ? pair.chinese.data() : pair.english.data(),
                                             static_cast<qsizetype>(chinese ? pair.chinese.size()
                                                                            : pair.english.size()));
                };
                // Being untrusted and failing to set the tap have separate texts, so each is
                // checked against its own under each grant and language.
                QCOMPARE(said({GuardEventKind::untrusted}, chinese, grant),
                         pick(PlatformText::guardUntrusted));
                QCOMPARE(said({GuardEventKind::tapFailed}, chinese, grant),
                         pick(PlatformText::guardTapFailed));
            }
        }
    }
};

namespace {
const bool registered = registerTest<GuardEventTextTests>();
}

} // namespace quillmere::test

#include "GuardEventTextTests.moc"
