#include "platform/linux/PlacementSource.h"

#include <gtest/gtest.h>

namespace quillmere::desktop {
namespace {

platform::DockPlacement at(std::string output, DockPosition edge, std::string source) {
    return {{std::move(output)}, edge, true, std::move(source)};
}

// What a panel's settings say wins over what its windows suggest; the windows
// of panels no reader knows count as they are.
TEST(MergedPlacements, LeaveOutTheInferredOnesOfAPanelThatIsRead) {
    const auto read = at("DP-1", DockPosition::left, "MATE panel");
    const auto inferredMate = at("DP-1", DockPosition::bottom, "MATE panel");
    const auto inferredTint2 = at("DP-2", DockPosition::top, "tint2");
    EXPECT_EQ(mergePlacements({{read}}, {{inferredMate, inferredTint2}}),
              (std::vector<platform::DockPlacement>{read, inferredTint2}));
    EXPECT_EQ(mergePlacements({}, {{inferredMate}, {inferredTint2}}),
              (std::vector<platform::DockPlacement>{inferredMate, inferredTint2}));
}

} // namespace
} // namespace quillmere::desktop
