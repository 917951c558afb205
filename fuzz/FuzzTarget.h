#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Each target defines fuzzOne(), which takes one input and returns 0;
// FuzzTarget.cpp makes it libFuzzer's entry. A fault found is an abort: a
// sanitizer's report, a failed check() or an input that takes too long.
int fuzzOne(const std::uint8_t* data, std::size_t size);

namespace quillmere::fuzz {

// The processor time one input may take, in milliseconds; one that takes
// longer stops the run as a fault, with the input saved.
inline constexpr double slowInputMs = 100;

// Stops the run with the message when the condition does not hold.
void check(bool condition, const char* what);

// The input as command-line arguments: its pieces between NUL bytes.
std::vector<std::string> arguments(const std::uint8_t* data, std::size_t size);

} // namespace quillmere::fuzz
