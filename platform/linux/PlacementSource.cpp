/*
 * Joins the placements of several sources into one list, where those read from settings displace
 * inferred ones with the same source name. placementsOf splits the sources by infers(), lets
 * mergePlacements join the two groups, and then puts back the sure placements that the merge left
 * out.
 */
#include "PlacementSource.h"

#include <algorithm>

namespace quillmere::desktop {

std::vector<platform::DockPlacement>
mergePlacements(const std::vector<std::vector<platform::DockPlacement>>& reading,
                const std::vector<std::vector<platform::DockPlacement>>& inferred) {
    std::vector<platform::DockPlacement> merged;
    for (const auto& placements : reading) {
        merged.insert(merged.end(), placements.begin(), placements.end());
    }
    // Inferred placements are compared with the read ones alone, not with each other. With "tint2"
    // read and "Plank", "Plank", "tint2" inferred, the result is "tint2", "Plank", "Plank": a dock
    // on two displays keeps both.
    const std::size_t read = merged.size();
    for (const auto& placements : inferred) {
        for (const platform::DockPlacement& placement : placements) {
            const auto readAlready = std::ranges::any_of(
                merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(read),
                [&](const platform::DockPlacement& p) { return p.source == placement.source; });
            if (!readAlready) {
                merged.push_back(placement);
            }
        }
    }
    return merged;
}

std::vector<platform::DockPlacement>
placementsOf(const std::vector<std::unique_ptr<PlacementSource>>& sources,
             std::vector<platform::DockPlacement> readElsewhere) {
    std::vector<std::vector<platform::DockPlacement>> reading{std::move(readElsewhere)};
    std::vector<std::vector<platform::DockPlacement>> inferred;
    std::vector<platform::DockPlacement> sure;
    for (const auto& source : sources) {
        if (source->infers()) {
            inferred.push_back(source->placements());
            const auto more = source->surePlacements();
            sure.insert(sure.end(), more.begin(), more.end());
        } else {
            reading.push_back(source->placements());
        }
    }
    std::vector<platform::DockPlacement> merged = mergePlacements(reading, inferred);
    for (platform::DockPlacement& placement : sure) {
        // Sure placements are also among the source's placements(), so those no reader displaced
        // are already in the list and would otherwise appear twice.
        if (std::ranges::find(merged, placement) == merged.end()) {
            merged.push_back(std::move(placement));
        }
    }
    return merged;
}

} // namespace quillmere::desktop
