#pragma once

#include <array>
#include <cstddef>

namespace quillmere {

// The times of the latest blocked events, oldest first, in a fixed ring: the
// guard only asks whether the limit was reached within the window, so no more
// than Limit entries are ever needed, whatever the event rate.
template <std::size_t Limit> class RecentBlockTimestamps {
public:
    // Appends now, drops every time older than window, and returns how many remain.
    // The clock never goes backwards, so the old times are all at the front.
    std::size_t record(double now, double window) {
        if (count_ == Limit) {
            drop();
        }
        times_[(first_ + count_) % Limit] = now;
        ++count_;
        while (count_ > 0 && now - times_[first_] > window) {
            drop();
        }
        return count_;
    }
    void clear() { first_ = count_ = 0; }
    std::size_t size() const { return count_; }

private:
    void drop() {
        first_ = (first_ + 1) % Limit;
        --count_;
    }

    std::array<double, Limit> times_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

} // namespace quillmere
