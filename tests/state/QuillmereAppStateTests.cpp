/*
 * Checks that QuillmereAppState holds one shared model between install and uninstall, and that
 * asking for it outside that span throws.
 */
#include "StateTestSupport.h"
#include "state/QuillmereAppState.h"

#include <stdexcept>

namespace quillmere::test {
namespace {

class AppStateTest : public StateTest {
protected:
    // Runs even when an assertion ends the test early, so the shared model does not outlive the
    // fakes it uses.
    ~AppStateTest() override { QuillmereAppState::uninstall(); }
};

TEST_F(AppStateTest, HoldsOneModelUntilUninstalled) {
    EXPECT_THROW(QuillmereAppState::model(), std::logic_error);

    QuillmereModel& installed = QuillmereAppState::install(services, alerts, guides);
    EXPECT_EQ(&QuillmereAppState::model(), &installed);
    // A repeated install returns the existing model, and the single display subscriber shows that
    // no second one was built.
    EXPECT_EQ(&QuillmereAppState::install(services, alerts, guides), &installed);
    EXPECT_EQ(fake.displays.subscriberCount(), 1u);

    // The shared model reaches the permission flow built with it.
    fake.trust.trusted = false;
    installed.toggleSelectedDisplayLock();
    fake.queue.runPending();
    EXPECT_EQ(alerts.alertsShown, 1);

    QuillmereAppState::uninstall();
    EXPECT_EQ(fake.displays.subscriberCount(), 0u);
    EXPECT_THROW(QuillmereAppState::model(), std::logic_error);
}

} // namespace
} // namespace quillmere::test
