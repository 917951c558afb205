#include "ShellFixture.h"

namespace quillmere::testing {
namespace {

// GNOME 43: once the pointer rests on a horizontal line, slides along it and
// then moves diagonally away, a line that is permeable upwards alone arms the
// wrong way and the next push down gets in. Permeable along itself as well,
// the line holds. The plain line runs last, as it leaves the pointer's
// constraint state broken for the rest of the session.
struct Fault {
    const char* name;
    unsigned directions;
    bool holds;
};

class GnomeBarrierFaultTest : public ShellFixture, public ::testing::WithParamInterface<Fault> {};

TEST_P(GnomeBarrierFaultTest, SlideThenLeaveDiagonallyThenPush) {
    ShellClient client(QStringLiteral("fault"));
    ASSERT_EQ(
        client.setBarriers({{secondMonitorX, bottomLine, 3839, bottomLine, GetParam().directions}})
            .type(),
        QDBusMessage::ReplyMessage);
    ShellDriver::moveTo(2500, 1000);
    spinFor(0.03);
    for (const auto& [dx, dy] : {std::pair{0, 100}, {40, 0}, {40, 0}, {30, -30}, {0, 60}}) {
        ShellDriver::moveBy(dx, dy);
        spinFor(0.03);
    }
    const double y = ShellDriver::pointer().y;
    if (GetParam().holds) {
        EXPECT_LE(y, bottomLine);
    } else {
        EXPECT_GT(y, bottomLine) << "the fault is gone: the plain line would do";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, GnomeBarrierFaultTest,
    ::testing::Values(Fault{"permeableAlongItself",
                            desktop::barrierNegativeY | desktop::barrierPositiveX |
                                desktop::barrierNegativeX,
                            true},
                      Fault{"permeableUpwardsOnly", desktop::barrierNegativeY, false}),
    CaseName{});

} // namespace
} // namespace quillmere::testing
