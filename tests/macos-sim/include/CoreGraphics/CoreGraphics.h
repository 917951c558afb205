#pragma once

// The part of Core Graphics that Quillmere's macOS backend calls (event taps,
// display flags), declared as Apple documents it. 64-bit only, as macOS is.

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef double CGFloat;
struct CGPoint {
    CGFloat x;
    CGFloat y;
};
typedef struct CGPoint CGPoint;

typedef int boolean_t;
typedef uint32_t CGDirectDisplayID;

boolean_t CGDisplayIsMain(CGDirectDisplayID display);
boolean_t CGDisplayIsBuiltin(CGDirectDisplayID display);

typedef struct __CGEvent* CGEventRef;
typedef struct __CGEventTapProxy* CGEventTapProxy;

#ifdef __cplusplus
enum CGEventType : uint32_t {
#else
typedef uint32_t CGEventType;
enum {
#endif
    kCGEventNull = 0,
    kCGEventLeftMouseDown = 1,
    kCGEventLeftMouseUp = 2,
    kCGEventMouseMoved = 5,
    kCGEventLeftMouseDragged = 6,
    kCGEventTapDisabledByTimeout = 0xFFFFFFFE,
    kCGEventTapDisabledByUserInput = 0xFFFFFFFF,
};

#ifdef __cplusplus
enum CGEventTapLocation : uint32_t {
#else
typedef uint32_t CGEventTapLocation;
enum {
#endif
    kCGHIDEventTap = 0,
    kCGSessionEventTap = 1,
    kCGAnnotatedSessionEventTap = 2,
};

#ifdef __cplusplus
enum CGEventTapPlacement : uint32_t {
#else
typedef uint32_t CGEventTapPlacement;
enum {
#endif
    kCGHeadInsertEventTap = 0,
    kCGTailAppendEventTap = 1,
};

#ifdef __cplusplus
enum CGEventTapOptions : uint32_t {
#else
typedef uint32_t CGEventTapOptions;
enum {
#endif
    kCGEventTapOptionDefault = 0x00000000,
    kCGEventTapOptionListenOnly = 0x00000001,
};

typedef uint64_t CGEventMask;
typedef uint64_t CGEventFlags;
#ifdef __cplusplus
enum : uint64_t {
#else
enum {
#endif
    kCGEventFlagMaskShift = 0x00020000,
    kCGEventFlagMaskControl = 0x00040000,
    kCGEventFlagMaskAlternate = 0x00080000,
    kCGEventFlagMaskCommand = 0x00100000,
};

typedef CGEventRef (*CGEventTapCallBack)(CGEventTapProxy proxy, CGEventType type, CGEventRef event,
                                         void* userInfo);

CFMachPortRef CGEventTapCreate(CGEventTapLocation tap, CGEventTapPlacement place,
                               CGEventTapOptions options, CGEventMask eventsOfInterest,
                               CGEventTapCallBack callback, void* userInfo);
void CGEventTapEnable(CFMachPortRef tap, bool enable);
bool CGEventTapIsEnabled(CFMachPortRef tap);

CGEventFlags CGEventGetFlags(CGEventRef event);
CGPoint CGEventGetLocation(CGEventRef event);
void CGEventSetLocation(CGEventRef event, CGPoint location);

#ifdef __cplusplus
}
#endif
