#pragma once

// The old Carbon types every Core Foundation include brings into the global
// namespace on a Mac; here so that a clash with the project's own Point and
// Rect shows up off a Mac too.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef uint8_t UInt8;
typedef uint32_t UInt32;

struct Point {
    short v;
    short h;
};
typedef struct Point Point;

struct Rect {
    short top;
    short left;
    short bottom;
    short right;
};
typedef struct Rect Rect;

#ifdef __cplusplus
}
#endif
