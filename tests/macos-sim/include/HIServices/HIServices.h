#pragma once

// The accessibility trust query, declared as Apple documents it.

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

Boolean AXIsProcessTrusted(void);

#ifdef __cplusplus
}
#endif
