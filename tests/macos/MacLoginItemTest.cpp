/*
 * Checks how the login item translates the system's status numbers and when it asks the system to
 * register or unregister. A simulated app service supplies the status, counts the calls and can
 * refuse a registration. The switching tests go through QuillmereLoginItem::setEnabled, which
 * returns an error text, or nothing when there was none.
 */
#include "platform/macos/MacLoginItem.h"

#include "CaseName.h"
#include "MacSimulation.h"
#include "state/QuillmereLoginItem.h"

#include <gtest/gtest.h>

namespace quillmere::macos {
namespace {

using platform::LoginItemStatus;
using testing_support::CaseName;

struct StatusCase {
    long raw;
    LoginItemStatus expected;
    friend void PrintTo(const StatusCase& row, std::ostream* out) { *out << "status " << row.raw; }
};

class MacLoginItemStatusTest : public ::testing::TestWithParam<StatusCase> {};

// Numbers outside the known 0 to 3, here 4 and -1, must also give notFound and not an unmapped
// enum value.
TEST_P(MacLoginItemStatusTest, MapsTheSystemsStatus) {
    macsim::SimAppService service;
    service.setStatus(GetParam().raw);

    EXPECT_EQ(MacLoginItem(service).status(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Statuses, MacLoginItemStatusTest,
                         ::testing::Values(StatusCase{0, LoginItemStatus::notRegistered},
                                           StatusCase{1, LoginItemStatus::enabled},
                                           StatusCase{2, LoginItemStatus::requiresApproval},
                                           StatusCase{3, LoginItemStatus::notFound},
                                           StatusCase{4, LoginItemStatus::notFound},
                                           StatusCase{-1, LoginItemStatus::notFound}));

// One row: the status before the switch, the wanted state, and how many calls of each kind that
// may cause.
struct SwitchCase {
    const char* name;
    long status;
    bool wanted;
    int registers;
    int unregisters;
    friend void PrintTo(const SwitchCase& row, std::ostream* out) { *out << row.name; }
};

class MacLoginItemSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(MacLoginItemSwitchTest, AsksTheSystemOnlyWhenItsStateDiffers) {
    macsim::SimAppService service;
    service.setStatus(GetParam().status);
    MacLoginItem item(service);

    // No error is expected in any row, including those where nothing needs to be done.
    EXPECT_EQ(QuillmereLoginItem::setEnabled(item, GetParam().wanted), std::nullopt);

    EXPECT_EQ(service.registerCalls, GetParam().registers);
    EXPECT_EQ(service.unregisterCalls, GetParam().unregisters);
}

// Switching on registers unless the status is already enabled, so 2 (awaiting approval) registers
// again. Switching off unregisters for 1 and 2, because a registration awaiting approval exists
// too; for 0 and 3 there is nothing to take back.
INSTANTIATE_TEST_SUITE_P(FourStatuses, MacLoginItemSwitchTest,
                         ::testing::Values(SwitchCase{"NotRegisteredOn", 0, true, 1, 0},
                                           SwitchCase{"NotRegisteredOff", 0, false, 0, 0},
                                           SwitchCase{"EnabledOn", 1, true, 0, 0},
                                           SwitchCase{"EnabledOff", 1, false, 0, 1},
                                           SwitchCase{"RequiresApprovalOn", 2, true, 1, 0},
                                           SwitchCase{"RequiresApprovalOff", 2, false, 0, 1},
                                           SwitchCase{"NotFoundOn", 3, true, 1, 0},
                                           SwitchCase{"NotFoundOff", 3, false, 0, 1}),
                         CaseName());

// The error text reaches the caller unchanged, and the status is still the service's own, not the
// one that was asked for.
TEST(MacLoginItemTest, PassesTheSystemsRefusalOnAndKeepsItsStatus) {
    macsim::SimAppService service;
    service.registerError = "Operation not permitted";
    MacLoginItem item(service);

    EXPECT_EQ(QuillmereLoginItem::setEnabled(item, true), "Operation not permitted");
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
}

TEST(MacLoginItemTest, ARegistrationAwaitingApprovalDoesNotCountAsOn) {
    macsim::SimAppService service;
    // The registration itself succeeds, but the service then reports 2. The call therefore returns
    // no error, and a caller must read the status to learn whether the item is really on.
    service.statusAfterRegistering = 2;
    MacLoginItem item(service);

    ASSERT_EQ(QuillmereLoginItem::setEnabled(item, true), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::requiresApproval);
}

} // namespace
} // namespace quillmere::macos
