#pragma once

#include <vector>

namespace quillmere {

// A stretch along one display edge: x for a bottom edge, y for a left or right one.
struct EdgeInterval {
    double start = 0;
    double end = 0;

    // The union, sorted, with stretches at most 0.5 apart joined.
    static std::vector<EdgeInterval> merge(std::vector<EdgeInterval> intervals);
    // The parts of base that none of removing covers, ascending, each longer than 0.5.
    static std::vector<EdgeInterval> subtract(EdgeInterval base,
                                              std::vector<EdgeInterval> removing);

    friend bool operator==(const EdgeInterval&, const EdgeInterval&) = default;
};

} // namespace quillmere
