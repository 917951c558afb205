/*
 * Checks how a dock's edge is found: from a word, and from the state of a dock, with the bottom as
 * the answer when there is none. It also checks that the guard opens the desktop settings at the
 * dock's place. Fakes take the part of the dock and the opener, so the tests do not depend on the
 * real desktop.
 */
#include "engine/DockUtils.h"

#include "CaseName.h"
#include "engine/DockMouseGuard.h"
#include "platform/fake/FakeServices.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

struct WordCase {
    const char* name;
    friend void PrintTo(const WordCase& row, std::ostream* os) { *os << row.name; }
    const char* word;
    DockPosition expected;
};

class DockEdgeWords : public testing::TestWithParam<WordCase> {};

TEST_P(DockEdgeWords, AreComparedExactly) {
    EXPECT_EQ(dockPositionNamed(GetParam().word), GetParam().expected);
}

// Words are neither trimmed nor folded to lower case: "Left" and " left" give unrecognized, not
// left.
INSTANTIATE_TEST_SUITE_P(
    Values, DockEdgeWords,
    testing::Values(WordCase{"Top", "top", DockPosition::top},
                    WordCase{"Left", "left", DockPosition::left},
                    WordCase{"Right", "right", DockPosition::right},
                    WordCase{"Bottom", "bottom", DockPosition::bottom},
                    WordCase{"CapitalLeft", "Left", DockPosition::unrecognized},
                    WordCase{"LeadingSpace", " left", DockPosition::unrecognized},
                    WordCase{"Empty", "", DockPosition::unrecognized}),
    testing_support::CaseName{});

TEST(DockPosition, IsTheFoundDocksEdgeOrTheBottomWithoutOne) {
    fake::FakeDock dock;
    // An emptied found means that no dock was detected, which is different from a dock with an
    // unrecognized edge.
    dock.found.reset();
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::bottom);
    dock.found = platform::DockState{"Plank", DockPosition::left, false};
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::left);
    dock.setEdge(DockPosition::top);
    EXPECT_EQ(DockUtils::getDockPosition(dock), DockPosition::top);
}

TEST(DockSettings, OpenAtTheDocksPlace) {
    fake::FakeOpener opener;
    DockMouseGuard::openDesktopAndDockSettings(opener);
    EXPECT_EQ(opener.settingsOpened,
              std::vector<platform::SettingsPlace>{platform::SettingsPlace::dock});
    EXPECT_TRUE(opener.opened.empty());
}

} // namespace
} // namespace quillmere
