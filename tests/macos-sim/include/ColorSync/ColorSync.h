#pragma once

// ColorSync's mapping from a display number to the display's persistent UUID,
// declared as Apple documents it.

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

CFUUIDRef CGDisplayCreateUUIDFromDisplayID(uint32_t displayID);

#ifdef __cplusplus
}
#endif
