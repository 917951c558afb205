/*
 * Collects the name of each entry of allPlatformTexts in a set, where a duplicate would collapse
 * and leave fewer names than texts.
 */
#include "engine/QuillmerePlatformText.h"

#include <gtest/gtest.h>
#include <set>

namespace quillmere {
namespace {

TEST(QuillmerePlatformText, EveryTextHasItsOwnName) {
    std::set<std::string_view> names;
    for (const PlatformText text : allPlatformTexts) {
        EXPECT_FALSE(platformTextName(text).empty());
        names.insert(platformTextName(text));
    }
    EXPECT_EQ(names.size(), allPlatformTexts.size());
}

} // namespace
} // namespace quillmere
