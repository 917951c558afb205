/*
 * A move-only holder that releases its Core Foundation reference when destroyed, reset or assigned
 * over.
 */
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <utility>

namespace quillmere::macos {

// Owns one reference from a Create or Copy call and releases it once.
template <typename Ref> class CFOwned {
public:
    CFOwned() = default;
    // Takes over the caller's reference without retaining it; one from a Get call would be
    // released once too often.
    explicit CFOwned(Ref ref) : ref_(ref) {}
    CFOwned(CFOwned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    CFOwned& operator=(CFOwned&& other) noexcept {
        // Without this test, moving an object onto itself would release its reference.
        if (this != &other) {
            reset();
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    CFOwned(const CFOwned&) = delete;
    CFOwned& operator=(const CFOwned&) = delete;
    ~CFOwned() { reset(); }

    Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

    void reset() {
        // CFRelease does not accept null.
        if (ref_ != nullptr) {
            CFRelease(std::exchange(ref_, nullptr));
        }
    }

private:
    Ref ref_ = nullptr;
};

} // namespace quillmere::macos
