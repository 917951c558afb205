// Runs the quillmere-diag binary and checks what it writes and how it exits.

#include "../CaseName.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// exitCode stays -1 when the program could not be started or did not exit by itself, so it matches
// neither the 0 nor the 2 the tests expect.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as written, which the exact comparisons of output rely on.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sends the program's output to temporary files instead of pipes: this process reads nothing until
// the child has ended, and a child filling a pipe would then wait forever.
Outcome run(const std::vector<std::string>& args) {
    // mkstemp writes the final name over the X characters, so these must be writable arrays, and
    // they hold usable paths only after the calls.
    char outPath[] = "/tmp/quillmere-diag-out-XXXXXX";
    char errPath[] = "/tmp/quillmere-diag-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirection happens in the child alone; the test's own stdout and stderr stay where they
    // are.
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    // By convention the first argument is the program's own path; the row's arguments follow it.
    std::vector<std::string> all{QUILLMERE_DIAG_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings held by all, so the loop must take references, and all must
    // stay unchanged until posix_spawn has returned.
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    Outcome outcome;
    pid_t pid = 0;
    // posix_spawn returns 0 on success and an error number otherwise. Passing environ gives the
    // child this process's environment.
    if (posix_spawn(&pid, QUILLMERE_DIAG_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting both collects the child and ensures that its output is complete before the files
        // are read.
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and counts as -1.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    // Reads by path, because a fresh open starts at the beginning; outFd shares its offset with
    // the child's stdout and stands after what was written.
    outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    std::remove(outPath);
    std::remove(errPath);
    return outcome;
}

// json holds the expected line without its final newline, which the test appends.
struct SuccessCase {
    const char* name;
    friend void PrintTo(const SuccessCase& row, std::ostream* os) { *os << row.name; }
    std::vector<std::string> args;
    std::string json;
};

class DiagZones : public testing::TestWithParam<SuccessCase> {};

TEST_P(DiagZones, PrintsTheZonesAsJson) {
    const Outcome outcome = run(GetParam().args);
    EXPECT_EQ(outcome.exitCode, 0);
    // Compares the whole output, so key order, number format and the single closing newline are
    // all fixed.
    EXPECT_EQ(outcome.out, GetParam().json + "\n");
    EXPECT_EQ(outcome.err, "");
}

// A zone is a strip 12 deep inside an edge, and dx, dy point 12 inwards. With --locked 0 the other
// display gets one, at y = 1440 - 12 = 1428. In BlockedSetInOrder the zones follow display order
// despite "1,0", and the part of the upper display's bottom edge that touches the lower one, x 640
// to 1920, is left out, giving two strips of 640. In --edges a comma separates displays and a plus
// joins edges of one. The top edge gives a zone through --edges, but none through --dock.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, DiagZones,
    testing::Values(
        SuccessCase{"PinnedToA",
                    {"zones", "--locked", "0", "0,0,1920,1080", "1920,0,2560,1440"},
                    R"([{"x":1920,"y":1428,"width":2560,"height":12,"dx":0,"dy":-12}])"},
        SuccessCase{"OptionsAfterFrames",
                    {"zones", "0,0,1920,1080", "1920,0,2560,1440", "--locked", "1"},
                    R"([{"x":0,"y":1068,"width":1920,"height":12,"dx":0,"dy":-12}])"},
        SuccessCase{"BlockedSetInOrder",
                    {"zones", "--blocked", "1,0", "0,0,2560,1440", "640,1440,1280,720"},
                    R"([{"x":0,"y":1428,"width":640,"height":12,"dx":0,"dy":-12},)"
                    R"({"x":1920,"y":1428,"width":640,"height":12,"dx":0,"dy":-12},)"
                    R"({"x":640,"y":2148,"width":1280,"height":12,"dx":0,"dy":-12}])"},
        SuccessCase{
            "NegativeFrameIsNotAnOption",
            {"zones", "--dock", "left", "--locked", "0", "0,0,1920,1080", "-1440,0,1440,900"},
            R"([{"x":-1440,"y":0,"width":12,"height":900,"dx":12,"dy":0}])"},
        SuccessCase{"RightDock",
                    {"zones", "--dock", "right", "--blocked", "0", "0,0,1920,1080"},
                    R"([{"x":1908,"y":0,"width":12,"height":1080,"dx":-12,"dy":0}])"},
        SuccessCase{"ExplicitBottom",
                    {"zones", "--dock", "bottom", "--blocked", "0", "0,0,1920,1080"},
                    R"([{"x":0,"y":1068,"width":1920,"height":12,"dx":0,"dy":-12}])"},
        SuccessCase{"TopDock", {"zones", "--dock", "top", "--blocked", "0", "0,0,1920,1080"}, "[]"},
        SuccessCase{"AnEdgePerDisplay",
                    {"zones", "--edges", "left,top", "--blocked", "0,1", "0,0,1920,1080",
                     "1920,0,2560,1440"},
                    R"([{"x":0,"y":0,"width":12,"height":1080,"dx":12,"dy":0},)"
                    R"({"x":1920,"y":0,"width":2560,"height":12,"dx":0,"dy":12}])"},
        SuccessCase{"TwoEdgesOfOneAndNoneOfTheOther",
                    {"zones", "--edges", "none,right+top", "--locked", "0", "0,0,1920,1080",
                     "1920,0,2560,1440"},
                    R"([{"x":4468,"y":0,"width":12,"height":1440,"dx":-12,"dy":0},)"
                    R"({"x":1920,"y":0,"width":2560,"height":12,"dx":0,"dy":12}])"},
        SuccessCase{"EmptyBlockedList", {"zones", "--blocked", "", "0,0,1920,1080"}, "[]"},
        SuccessCase{
            "IndicesOutsideAreIgnored", {"zones", "--blocked", "-1,5", "0,0,1920,1080"}, "[]"},
        SuccessCase{
            "LockedOutside", {"zones", "--locked", "-1", "0,0,1920,1080", "1920,0,10,10"}, "[]"},
        SuccessCase{"SingleDisplayLocked", {"zones", "--locked", "0", "0,0,1920,1080"}, "[]"},
        SuccessCase{"ShortestRoundTrip",
                    {"zones", "--blocked", "0", "0.1,-0.0,1329.5,1080.3"},
                    R"([{"x":0.1,"y":1068.3,"width":1329.5,"height":12,"dx":0,"dy":-12}])"},
        SuccessCase{"NegativeZeroAndExponents",
                    {"zones", "--dock", "left", "--blocked", "0", "-0,1e20,1e-7,5e15"},
                    R"([{"x":-0,"y":1e+20,"width":12,"height":5e+15,"dx":12,"dy":0}])"},
        SuccessCase{"LargeValues",
                    {"zones", "--blocked", "0", "1e300,0,1e300,20"},
                    R"([{"x":1e+300,"y":8,"width":1e+300,"height":12,"dx":0,"dy":-12}])"}),
    quillmere::testing_support::CaseName{});

// The exit code is no column here, as each row expects 2.
struct FailureCase {
    const char* name;
    friend void PrintTo(const FailureCase& row, std::ostream* os) { *os << row.name; }
    std::vector<std::string> args;
    std::string named; // what the message must name
};

class DiagZonesRejects : public testing::TestWithParam<FailureCase> {};

TEST_P(DiagZonesRejects, OneLineNamingTheArgumentAndExitTwo) {
    const Outcome outcome = run(GetParam().args);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    // This must stop the test: for an empty string find gives npos and size() - 1 wraps round to
    // the same value, so the next check would pass.
    ASSERT_FALSE(outcome.err.empty());
    // The first newline has to be the last character, which means exactly one line, properly
    // ended.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().named), std::string::npos) << outcome.err;
}

// Malformed values are expected back in single quotes, exactly as given; missing, repeated or
// clashing options are named by the option. An option takes the next argument even if it starts
// with hyphens, so "--dock --left" complains of the edge '--left'. Numbers are read strictly: a
// plus sign, a blank, nan, inf, and 1e400, which no double can hold, are refused. An index is
// refused for its form or size, not for lacking a display, since the table of successes accepts -1
// and 5 with a single frame. One --edges entry for two frames is reported as a matter of FRAME.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DiagZonesRejects,
    testing::Values(
        FailureCase{"NoCommand", {}, "usage"}, FailureCase{"UnknownCommand", {"zone"}, "'zone'"},
        FailureCase{"UnknownOption", {"--bogus"}, "'--bogus'"},
        FailureCase{"UnknownShortOption", {"-x"}, "'-x'"},
        FailureCase{"NoDisplaysChoice", {"zones", "0,0,1,1"}, "--locked"},
        FailureCase{
            "BothChoices", {"zones", "--locked", "0", "--blocked", "0", "0,0,1,1"}, "--blocked"},
        FailureCase{
            "LockedTwice", {"zones", "--locked", "0", "--locked", "1", "0,0,1,1"}, "--locked"},
        FailureCase{"DockTwice",
                    {"zones", "--dock", "left", "--dock", "right", "--locked", "0", "0,0,1,1"},
                    "--dock"},
        FailureCase{"MissingDockValue", {"zones", "--locked", "0", "0,0,1,1", "--dock"}, "--dock"},
        FailureCase{
            "UnknownDockEdge", {"zones", "--dock", "foo", "--locked", "0", "0,0,1,1"}, "'foo'"},
        FailureCase{"DockEdgeIsCaseSensitive",
                    {"zones", "--dock", "Left", "--blocked", "0", "0,0,1920,1080"},
                    "'Left'"},
        FailureCase{"DockValueMayLookLikeAnOption",
                    {"zones", "--dock", "--left", "--blocked", "0", "0,0,10,10"},
                    "'--left'"},
        FailureCase{"EdgesAndDock",
                    {"zones", "--edges", "left", "--dock", "left", "--locked", "0", "0,0,1,1"},
                    "--edges"},
        FailureCase{"AnEdgeForEachFrame",
                    {"zones", "--edges", "left", "--locked", "0", "0,0,1,1", "1,0,1,1"},
                    "FRAME"},
        FailureCase{"UnknownEdgeInTheList",
                    {"zones", "--edges", "left,Top", "--locked", "0", "0,0,1,1", "1,0,1,1"},
                    "'left,Top'"},
        FailureCase{"EmptyEdgeInTheList",
                    {"zones", "--edges", "left+", "--locked", "0", "0,0,1,1"},
                    "'left+'"},
        FailureCase{"MissingLockedValue", {"zones", "0,0,1,1", "--locked"}, "--locked"},
        FailureCase{"BadIndex", {"zones", "--locked", "one", "0,0,1,1"}, "'one'"},
        FailureCase{"IndexWithPlus", {"zones", "--locked", "+1", "0,0,1,1"}, "'+1'"},
        FailureCase{
            "IndexTooLarge", {"zones", "--locked", "99999999999", "0,0,1,1"}, "'99999999999'"},
        FailureCase{"BadList", {"zones", "--blocked", "0,,1", "0,0,1,1"}, "'0,,1'"},
        FailureCase{"ListTrailingComma", {"zones", "--blocked", "0,", "0,0,1,1"}, "'0,'"},
        FailureCase{"NoFrames", {"zones", "--locked", "0"}, "FRAME"},
        FailureCase{"ThreeNumbers", {"zones", "--locked", "0", "0,0,1"}, "'0,0,1'"},
        FailureCase{"FiveNumbers", {"zones", "--locked", "0", "0,0,1,1,1"}, "'0,0,1,1,1'"},
        FailureCase{"NotANumber", {"zones", "--locked", "0", "0,0,nan,1"}, "'0,0,nan,1'"},
        FailureCase{"Infinity", {"zones", "--locked", "0", "-inf,0,1,1"}, "'-inf,0,1,1'"},
        FailureCase{"Overflow", {"zones", "--locked", "0", "0,0,1e400,1"}, "'0,0,1e400,1'"},
        FailureCase{"NegativeWidth", {"zones", "--locked", "0", "0,0,-5,1"}, "'0,0,-5,1'"},
        FailureCase{"Spaces", {"zones", "--locked", "0", "0, 0,1,1"}, "'0, 0,1,1'"},
        FailureCase{
            "UnknownZonesOption", {"zones", "--json", "--locked", "0", "0,0,1,1"}, "'--json'"},
        FailureCase{"ShortOption", {"zones", "-h"}, "'-h'"}),
    quillmere::testing_support::CaseName{});

} // namespace
