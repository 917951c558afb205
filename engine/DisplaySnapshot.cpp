/*
 * Folds the fields that equality compares into one running seed, so equal snapshots hash equally;
 * a field hashed here but left out of the equality would break that.
 */
#include "DisplaySnapshot.h"

#include <functional>

namespace quillmere {

namespace {

void combine(std::size_t& seed, std::size_t value) {
    // The shifts of seed make the order of calls count.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

void combine(std::size_t& seed, const Rect& r) {
    for (const double v : {r.x, r.y, r.width, r.height}) {
        combine(seed, std::hash<double>{}(v));
    }
}

} // namespace

std::size_t hashValue(const DisplaySnapshot& snapshot) {
    std::size_t seed = 0;
    const std::hash<std::string> hashString;
    combine(seed, hashString(snapshot.id));
    // A std::set iterates in sorted order, so equal sets feed the same sequence.
    for (const std::string& identifier : snapshot.matchingIdentifiers) {
        combine(seed, hashString(identifier));
    }
    combine(seed, hashString(snapshot.name));
    combine(seed, snapshot.frame);
    combine(seed, snapshot.cgFrame);
    combine(seed, std::hash<bool>{}(snapshot.isMain));
    combine(seed, std::hash<bool>{}(snapshot.isBuiltIn));
    return seed;
}

} // namespace quillmere
