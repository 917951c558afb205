/*
 * Turns the command line of the zones subcommand into geometry input and prints the resulting
 * trigger zones as one JSON array. Parsing comes first and is all or nothing: the small parsers
 * return an empty optional for bad text, parseArguments turns that into a one-line reason, and
 * nothing reaches the output stream unless the whole request was accepted. The calculation itself
 * is left to QuillmereGeometry, which gets the frames in the order typed, so a display's index is
 * the position of its FRAME. No state outlives a call.
 */
#include "ZonesCommand.h"

#include "engine/PrintableArgument.h"
#include "engine/QuillmereGeometry.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quillmere::diag {

namespace {

// Empty items are kept, so "1,,2" gives three parts and an empty text gives one empty part; the
// callers rely on this to refuse stray commas. The parts are views into the text and must not
// outlive it.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

template <typename Number> std::optional<Number> parseWhole(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: for "12x" from_chars reads 12 and stops at the x, so
    // the end check refuses it. Leading spaces and a plus sign are refused too, and a value out of
    // range for the type comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Rect> parseFrame(std::string_view text) {
    const std::vector<std::string_view> parts = split(text);
    if (parts.size() != 4) {
        return std::nullopt;
    }
    double values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = parseWhole<double>(parts[i]);
        // from_chars also reads "inf" and "nan" as doubles, which have no place in a frame and
        // could not be written as JSON numbers.
        if (!value || !std::isfinite(*value)) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    if (values[2] < 0 || values[3] < 0) {
        return std::nullopt;
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

std::optional<std::set<int>> parseIndexList(std::string_view text) {
    std::set<int> indices;
    // An empty list is a valid request that blocks no display. Without this case, split would give
    // one empty item and the list would be refused.
    if (text.empty()) {
        return indices;
    }
    for (const std::string_view item : split(text)) {
        const auto index = parseWhole<int>(item);
        if (!index) {
            return std::nullopt;
        }
        indices.insert(*index);
    }
    return indices;
}

// A FRAME may start with a minus sign; it is a FRAME all the same.
bool isOption(std::string_view arg) {
    // "-1920,-98,1920,1080" has a digit after the minus and "-.5,0,10,10" a point, so both are
    // frames. The comma test sends text such as "-x,0,10,10" to parseFrame as well, so that the
    // user reads about a bad FRAME rather than an unknown option.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.' &&
           arg.find(',') == std::string_view::npos;
}

std::string quoted(std::string_view text) {
    return "'" + printableArgument(text) + "'";
}

// Each display's edges: "left,top" for two displays, "left+bottom" for two
// edges of one, "none" for a display without a zone.
std::optional<std::vector<std::vector<DockPosition>>> parseEdgeList(std::string_view text) {
    std::vector<std::vector<DockPosition>> edges;
    for (const std::string_view item : split(text)) {
        std::vector<DockPosition>& display = edges.emplace_back();
        if (item == "none") {
            continue;
        }
        for (std::size_t start = 0;;) {
            const std::size_t plus = item.find('+', start);
            // For the last edge plus is npos, and substr cuts the oversized length at the end of
            // the item. In "left+bottom" the first pass takes 4 characters from 0, the second
            // everything from 5.
            const DockPosition edge = dockPositionNamed(item.substr(start, plus - start));
            if (edge == DockPosition::unrecognized) {
                return std::nullopt;
            }
            display.push_back(edge);
            if (plus == std::string_view::npos) {
                break;
            }
            start = plus + 1;
        }
    }
    return edges;
}

// After a successful parse exactly one of lockedIndex and blockedIndices is set, and at most one
// of dock and edges.
struct ZonesRequest {
    std::optional<std::string> dock;
    std::optional<std::vector<std::vector<DockPosition>>> edges;
    std::optional<int> lockedIndex;
    std::optional<std::set<int>> blockedIndices;
    std::vector<Rect> frames;
};

// The request, or the one-line reason it is not one.
std::pair<ZonesRequest, std::string> parseArguments(std::span<const std::string_view> args) {
    ZonesRequest request;
    bool hasDock = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!isOption(arg)) {
            const auto frame = parseFrame(arg);
            if (!frame) {
                return {request, "bad FRAME " + quoted(arg) +
                                     ": expected x,y,width,height (finite numbers, " +
                                     "width and height not negative)"};
            }
            request.frames.push_back(*frame);
            continue;
        }
        if (arg != "--dock" && arg != "--edges" && arg != "--locked" && arg != "--blocked") {
            return {request, "unknown option " + quoted(arg)};
        }
        if (i + 1 == args.size()) {
            return {request, "option " + quoted(arg) + " needs a value"};
        }
        // The value is taken as it stands, even with a leading dash, so "--locked -1" parses as an
        // index. Advancing i here keeps the loop from reading the value again as a FRAME.
        const std::string_view value = args[++i];
        if (arg == "--dock" || arg == "--edges") {
            if (hasDock) {
                return {request,
                        "option " + quoted(arg) + ": give one of --dock and --edges, once"};
            }
            hasDock = true;
            if (arg == "--edges") {
                request.edges = parseEdgeList(value);
                if (!request.edges) {
                    return {request, "bad --edges LIST " + quoted(value) +
                                         ": expected one of bottom, left, right, top, edges " +
                                         "joined by +, or none, for each display"};
                }
                continue;
            }
            if (value != "bottom" && value != "left" && value != "right" && value != "top") {
                return {request, "bad --dock EDGE " + quoted(value) +
                                     ": expected bottom, left, right or top"};
            }
            request.dock = std::string(value);
        } else if (request.lockedIndex || request.blockedIndices) {
            return {request,
                    "option " + quoted(arg) + ": give one of --locked and --blocked, once"};
        } else if (arg == "--locked") {
            request.lockedIndex = parseWhole<int>(value);
            if (!request.lockedIndex) {
                return {request, "bad --locked INDEX " + quoted(value) + ": expected an integer"};
            }
        } else {
            request.blockedIndices = parseIndexList(value);
            if (!request.blockedIndices) {
                return {request, "bad --blocked LIST " + quoted(value) +
                                     ": expected comma-separated integers"};
            }
        }
    }
    if (!request.lockedIndex && !request.blockedIndices) {
        return {request, "missing --locked INDEX or --blocked LIST"};
    }
    if (request.frames.empty()) {
        return {request, "missing FRAME: give one x,y,width,height per display"};
    }
    // This can only be checked after the loop, because frames may follow --edges on the command
    // line.
    if (request.edges && request.edges->size() != request.frames.size()) {
        return {request, "option '--edges': give one item per FRAME"};
    }
    return {request, ""};
}

// The shortest text that reads back as the same double; a JSON number for every finite value.
void writeNumber(std::ostream& out, double value) {
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308".
    // to_chars adds no terminating null, hence the write with an explicit length.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.write(buffer, result.ptr - buffer);
}

std::string zonesJson(const std::vector<TriggerZone>& zones) {
    std::ostringstream json;
    json << '[';
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const TriggerZone& zone = zones[z];
        const std::pair<const char*, double> fields[] = {
            {"x", zone.rect.x},           {"y", zone.rect.y},          {"width", zone.rect.width},
            {"height", zone.rect.height}, {"dx", zone.nudgeVector.dx}, {"dy", zone.nudgeVector.dy}};
        json << (z == 0 ? "{" : ",{");
        for (std::size_t f = 0; f < std::size(fields); ++f) {
            json << (f == 0 ? "\"" : ",\"") << fields[f].first << "\":";
            writeNumber(json, fields[f].second);
        }
        json << '}';
    }
    json << "]\n";
    return json.str();
}

} // namespace

int runZonesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto [request, error] = parseArguments(args);
    if (!error.empty()) {
        err << "quillmere-diag zones: " << error << '\n';
        return exitUsage;
    }
    // Both ways of choosing displays end in one set of blocked indices. Reading blockedIndices
    // without a test relies on parseArguments having refused a request with neither option.
    const std::set<int> blocked =
        request.lockedIndex
            ? QuillmereGeometry::everyDisplayBut(request.frames.size(), *request.lockedIndex)
            : *request.blockedIndices;
    // The word a dock stores its edge in; none given is the bottom, as with no dock.
    const std::vector<TriggerZone> zones =
        request.edges
            ? QuillmereGeometry::calculateTriggerZones(request.frames, blocked, *request.edges)
            : QuillmereGeometry::calculateTriggerZones(
                  request.frames, blocked,
                  request.dock ? dockPositionNamed(*request.dock) : DockPosition::bottom);
    out << zonesJson(zones);
    return exitSuccess;
}

} // namespace quillmere::diag
