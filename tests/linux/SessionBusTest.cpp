/*
 * Checks, for six mixes of DBUS_SESSION_BUS_ADDRESS and a bus entry in the runtime folder, whether
 * a session bus is reported and which address is left behind. SetUp points XDG_RUNTIME_DIR at a
 * scratch folder and sets or clears the address. The test then asks, calls useOnlyTheSessionBus
 * and asks again, and TearDown puts both variables back.
 */
#include "platform/linux/SessionBus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillmere::desktop {
namespace {

struct BusCase {
    const char* name;
    const char* address; // nullptr: not set
    bool userBus;        // $XDG_RUNTIME_DIR/bus exists
    // Expected before and after useOnlyTheSessionBus alike: the call must not change the answer.
    bool hasBus;
    const char* addressAfter; // what the libraries find afterwards; nullptr: not set
};

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// An empty value is set as empty, not removed, so the cases with "" and with nullptr stay
// different environments.
void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

class SessionBusTest : public ::testing::TestWithParam<BusCase> {
protected:
    void SetUp() override {
        // A folder of each case's own: the cases run side by side.
        runtime_ = std::filesystem::path(QUILLMERE_LINUX_TEST_SCRATCH_DIR) / "session-bus" /
                   GetParam().name;
        // A bus file left by an earlier run would turn "none" into a session with a bus.
        std::filesystem::remove_all(runtime_);
        std::filesystem::create_directories(runtime_);
        if (GetParam().userBus) {
            std::ofstream(runtime_ / "bus").put('\n');
        }
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        restore("DBUS_SESSION_BUS_ADDRESS",
                GetParam().address ? std::optional<std::string>(GetParam().address) : std::nullopt);
    }

    void TearDown() override {
        restore("DBUS_SESSION_BUS_ADDRESS", address_);
        restore("XDG_RUNTIME_DIR", runtimeDir_);
    }

    std::filesystem::path runtime_;
    // Member initializers run before SetUp overwrites the variables, so these hold the values from
    // outside the test.
    const std::optional<std::string> address_ = environment("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> runtimeDir_ = environment("XDG_RUNTIME_DIR");
};

TEST_P(SessionBusTest, NoBusIsStartedWhereTheSessionHasNone) {
    EXPECT_EQ(sessionHasBus(), GetParam().hasBus);
    useOnlyTheSessionBus();
    EXPECT_EQ(environment("DBUS_SESSION_BUS_ADDRESS"),
              GetParam().addressAfter ? std::optional<std::string>(GetParam().addressAfter)
                                      : std::nullopt);
    EXPECT_EQ(sessionHasBus(), GetParam().hasBus);
}

// A non-empty address decides over the folder: "alreadyRefused" has a bus file, yet "disabled:"
// means no bus. An empty address counts as unset.
INSTANTIATE_TEST_SUITE_P(Sessions, SessionBusTest,
                         ::testing::Values(BusCase{"named", "unix:path=/run/user/1000/bus", false,
                                                   true, "unix:path=/run/user/1000/bus"},
                                           BusCase{"theUsersBus", nullptr, true, true, nullptr},
                                           BusCase{"emptyAndTheUsersBus", "", true, true, nullptr},
                                           BusCase{"none", nullptr, false, false, "disabled:"},
                                           BusCase{"emptyAndNone", "", false, false, "disabled:"},
                                           BusCase{"alreadyRefused", "disabled:", true, false,
                                                   "disabled:"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quillmere::desktop
