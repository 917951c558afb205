// Counts every allocation made through the global operator new while a
// probe is open, so the filter's per-event paths can be shown to allocate nothing.

#include "../DockMouseGuardFixture.h"

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
long allocations = 0;

} // namespace

// This replaces the operator for the whole test program, and the default array form calls it too.
// A size of zero becomes 1 because malloc(0) may return null, which would be taken for a lack of
// memory. Memory comes from malloc, so both delete operators below must use free.
void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace quillmere {
namespace {

// Allocations made by f.
template <typename F> long allocationsDuring(F&& f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations;
}

using PassThroughAllocation = testing_support::DockMouseGuardTest;

TEST_F(PassThroughAllocation, ThePassThroughPathAllocatesNothing) {
    guard->start("", QuillmereModifier::option, true);
    takeMessages();
    // Without zones the pass-through path would have nothing to test against, and a count of zero
    // would prove little.
    ASSERT_EQ(guard->cachedTriggerZones().size(), 2u);
    fake::FakeEventTap& live = tap();
    const long count = allocationsDuring([&] {
        for (int i = 0; i < 10000; ++i) {
            // Outside every zone, with and without other modifiers.
            const double x = (i * 37) % 4480;
            // The y value stays between 0 and 1059. As 37 and 4480 share no factor, x visits every
            // whole value from 0 to 4479.
            live.deliver({{x, static_cast<double>(i % 1060)},
                          (i % 3 == 0) ? platform::ModifierKeys{platform::ModifierKey::shift}
                                       : platform::ModifierKeys{}});
            live.deliver({{x, 1080.0}, {}});
        }
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(guard->blockedCount(), 0);
}

TEST_F(PassThroughAllocation, HoldingTheUnlockKeyAllocatesNothingOnceReported) {
    guard->start("", QuillmereModifier::option, true);
    fake::FakeEventTap& live = tap();
    // The first event with the key held is delivered before counting starts, since reporting it
    // may allocate; only the repeats must not.
    live.deliver({{100, 1075}, {platform::ModifierKey::alt}});
    const long count = allocationsDuring([&] {
        for (int i = 0; i < 10000; ++i) {
            live.deliver({{100, 1075}, {platform::ModifierKey::alt}});
        }
    });
    EXPECT_EQ(count, 0);
}

TEST_F(PassThroughAllocation, TheAllocationProbeSeesAllocations) {
    // Shows that the probe can count at all. A hundred characters exceed the string's inline
    // buffer, and the static string outlives the call.
    static std::string kept;
    const long count = allocationsDuring([] { kept.assign(100, 'x'); });
    EXPECT_GE(count, 1);
}

} // namespace
} // namespace quillmere
