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

class FixedSource final : public PlacementSource {
public:
    FixedSource(std::vector<platform::DockPlacement> placements, bool infers,
                std::vector<platform::DockPlacement> sure = {})
        : placements_(std::move(placements)), sure_(std::move(sure)), infers_(infers) {}
    std::vector<platform::DockPlacement> placements() const override { return placements_; }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()>) override {
        return nullptr;
    }
    bool infers() const override { return infers_; }
    std::vector<platform::DockPlacement> surePlacements() const override { return sure_; }

private:
    std::vector<platform::DockPlacement> placements_;
    std::vector<platform::DockPlacement> sure_;
    bool infers_;
};

// Plasma saves a moved panel's settings seconds after KWin reveals it at its
// new edge: that edge, which its window names, is guarded beside the saved one
// meanwhile, and the window's inferred guesses still give way.
TEST(MergedPlacements, KeepASureWindowEdgeBesideTheSettingsOfTheSamePanel) {
    const auto saved = at("DP-1", DockPosition::left, "Plasma");
    const auto kwinsEdge = at("DP-1", DockPosition::top, "Plasma");
    const auto guessed = at("DP-2", DockPosition::bottom, "Plasma");
    const auto tint2 = at("DP-2", DockPosition::top, "tint2");
    std::vector<std::unique_ptr<PlacementSource>> sources;
    sources.push_back(std::make_unique<FixedSource>(std::vector{saved}, false));
    sources.push_back(std::make_unique<FixedSource>(std::vector{kwinsEdge, guessed, tint2}, true,
                                                    std::vector{kwinsEdge}));
    EXPECT_EQ(placementsOf(sources), (std::vector{saved, tint2, kwinsEdge}));
    // Without a reader of its own, a panel's window counts as it is.
    sources.erase(sources.begin());
    EXPECT_EQ(placementsOf(sources), (std::vector{kwinsEdge, guessed, tint2}));
}

} // namespace
} // namespace quillmere::desktop
