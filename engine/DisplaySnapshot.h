#pragma once

#include "platform/Geometry.h"

#include <set>
#include <string>

namespace quillmere {

// One connected display, as read at one moment; never changes afterwards.
struct DisplaySnapshot {
    std::string id;
    std::set<std::string> matchingIdentifiers; // always holds id
    std::string name;
    Rect frame;   // desktop space
    Rect cgFrame; // global display space
    bool isMain = false;
    bool isBuiltIn = false;

    friend bool operator==(const DisplaySnapshot&, const DisplaySnapshot&) = default;
};

} // namespace quillmere
