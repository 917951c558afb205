#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quillmere::fuzz {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "==fuzz== check failed: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> arguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size == 0) {
        return args;
    }
    args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    return args;
}

namespace {

double processMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

} // namespace

} // namespace quillmere::fuzz

// What a target makes once (a Qt application, a bus) is made before the
// first input is timed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::uint8_t none = 0;
    fuzzOne(&none, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere::fuzz;
    // Processor time, not the clock's: a loaded machine slows every input alike.
    const double start = processMs();
    fuzzOne(data, size);
    const double spent = processMs() - start;
    if (spent >= slowInputMs) {
        std::fprintf(stderr, "==fuzz== slow input: %.1f ms of processor time (limit %.0f ms)\n",
                     spent, slowInputMs);
        std::abort();
    }
    return 0;
}
