// quillmere-diag's command line, NUL-separated, through the commands that
// need no session (zones).
#include "DiagDispatch.h"
#include "FuzzTarget.h"
#include "ZonesCommand.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using quillmere::fuzz::check;

namespace {

// Newline is let through because the caller counts newlines itself. Without the cast, a platform
// with signed char would see bytes from 0x80 up as negative, and UTF-8 text would count as control
// characters.
bool hasControl(const std::string& text) {
    return std::ranges::any_of(text, [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f;
    });
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = quillmere::fuzz::arguments(data, size);
    // The views point into args, which has to outlive the dispatch.
    const std::vector<std::string_view> views(args.begin(), args.end());
    constexpr std::array commands{quillmere::diag::zonesCommand};
    std::ostringstream out;
    std::ostringstream err;
    const int status = quillmere::diag::dispatch(views, commands, out, err);
    const std::string printed = out.str();
    const std::string complaint = err.str();
    check(status == quillmere::diag::exitSuccess || status == quillmere::diag::exitUsage,
          "success or a command line not understood");
    if (status == quillmere::diag::exitUsage) {
        check(printed.empty(), "nothing on stdout for a refusal");
        // One newline in all and one at the end are the same newline: "a\nb\n" counts two and
        // fails.
        check(!complaint.empty() && complaint.back() == '\n' &&
                  std::ranges::count(complaint, '\n') == 1 && !hasControl(complaint),
              "one line on stderr, without control characters");
        return 0;
    }
    check(complaint.empty(), "nothing on stderr on success");
    // Plain "zones" and exactly "zones --help" may succeed with other output; "zones --help x", if
    // it succeeded, would have to print an array.
    if (views.size() >= 2 && views.front() == "zones" &&
        !(views.size() == 2 && views[1] == "--help")) {
        // A JSON array of objects of numbers: JSON has no inf or nan.
        check(printed.starts_with('[') && printed.ends_with("]\n"), "a JSON array");
        // This searches the raw text, keys included, so an output key such as "info" would fail it
        // too.
        check(printed.find("inf") == std::string::npos && printed.find("nan") == std::string::npos,
              "every number in the JSON is finite");
    }
    return 0;
}
