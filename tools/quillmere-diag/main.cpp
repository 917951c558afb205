// quillmere-diag: what Quillmere computes and sees, for support and scripting.

#include "DiagDispatch.h"
#include "ZonesCommand.h"
#if QUILLMERE_DIAG_DISPLAYS
#include "DisplaysCommand.h"
#endif

#include <array>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

// Each subcommand adds itself here.
#if QUILLMERE_DIAG_DISPLAYS
constexpr std::array commands{quillmere::diag::zonesCommand, quillmere::diag::displaysCommand};
#else
// The array's size follows from its entries, so the lookup, the usage line and the help adapt to a
// build without the displays command.
constexpr std::array commands{quillmere::diag::zonesCommand};
#endif

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return quillmere::diag::dispatch(args, commands, std::cout, std::cerr);
}
