/*
 * Does the interval arithmetic for display edges: subtract first merges what is to be removed,
 * then relies on the sorted, separate stretches to walk the base once.
 */
#include "EdgeInterval.h"

#include "QuillmereGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

std::vector<EdgeInterval> EdgeInterval::merge(std::vector<EdgeInterval> intervals) {
    // A bound that is not a number describes no stretch, and would break the sort.
    std::erase_if(intervals, [](const EdgeInterval& iv) {
        return std::isnan(iv.start) || std::isnan(iv.end);
    });
    if (intervals.empty()) {
        return intervals;
    }
    std::stable_sort(
        intervals.begin(), intervals.end(),
        [](const EdgeInterval& a, const EdgeInterval& b) { return a.start < b.start; });
    std::size_t last = 0;
    for (std::size_t i = 1; i < intervals.size(); ++i) {
        // With a tolerance of 0.5, {0, 100} and {100.5, 200} become {0, 200}. The max keeps the
        // longer end when one stretch lies inside another.
        if (intervals[i].start <= intervals[last].end + QuillmereGeometry::minimumStretch) {
            intervals[last].end = std::max(intervals[last].end, intervals[i].end);
        } else {
            intervals[++last] = intervals[i];
        }
    }
    intervals.resize(last + 1);
    return intervals;
}

std::vector<EdgeInterval> EdgeInterval::subtract(EdgeInterval base,
                                                 std::vector<EdgeInterval> removing) {
    std::vector<EdgeInterval> pieces;
    double cursor = base.start;
    // From {0, 1920}, removing {500, 900} yields {0, 500}, moves cursor to 900, and leaves {900,
    // 1920} for the check after the loop.
    for (const EdgeInterval& r : merge(std::move(removing))) {
        if (cursor < r.start) {
            const double end = std::min(r.start, base.end);
            if (end - cursor > QuillmereGeometry::minimumStretch) {
                pieces.push_back({cursor, end});
            }
        }
        // The max stops a stretch that ends before base.start from pulling cursor back.
        cursor = std::max(cursor, r.end);
    }
    if (cursor < base.end && base.end - cursor > QuillmereGeometry::minimumStretch) {
        pieces.push_back({cursor, base.end});
    }
    return pieces;
}

} // namespace quillmere
