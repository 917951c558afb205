/*
 * Answers Core Foundation, preferences, event tap and display calls from one process-wide State,
 * which the Simulation methods set up and inspect. Create and copy calls hand out counted heap
 * objects, and CFRelease frees them and lowers the live count. Preference reads go through a
 * per-domain cache filled from a separate disk map, and synchronizing moves changes between the
 * two. A tap gets events only while it is valid, enabled and its port's source is on the main run
 * loop in the common modes, so callers must create the tap, wrap its port in a source and add that
 * source first.
 */
#include "MacSimulation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

using quillmere::macsim::Domain;
using quillmere::macsim::Host;
using quillmere::macsim::OtherValue;
using quillmere::macsim::User;
using quillmere::macsim::Value;

// These are compared for identity: value() picks the variant by them and the GetTypeID calls
// return them, so types that callers tell apart need different numbers.
enum TypeId : CFTypeID {
    stringType = 7,
    numberType = 22,
    booleanType = 21,
    uuidType = 31,
    portType = 36,
    sourceType = 44,
    runLoopType = 43,
    eventType = 270,
    otherType = 17
};

// Pairs the record that tests read with the callback to run. The userInfo pointer is handed back
// to the callback as it came and is not owned here.
struct Tap {
    quillmere::macsim::TapRecord record;
    CGEventTapCallBack callback = nullptr;
    void* userInfo = nullptr;
};

struct Event {
    CGPoint location{0, 0};
    CGEventFlags flags = 0;
};

} // namespace

// Every simulated object has the one layout; the named types only tell them apart.
struct SimObject {
    CFTypeID type = 0;
    // A new object starts with one reference, which belongs to whoever called the create or copy
    // function.
    long references = 1;
    bool immortal = false;
    std::string text;
    double number = 0;
    bool isFloat = false;
    bool flag = false;
    std::array<std::uint8_t, 16> uuid{};
    // An index rather than a pointer, because the vector of taps moves its elements when it grows.
    std::size_t tap = 0;       // ports: index into the taps
    SimObject* port = nullptr; // sources: the retained port
    Event event;
};

// These add no members to SimObject, since object() casts an untyped reference straight to the
// base whatever its named type.
struct __CFAllocator : SimObject {};
struct __CFString : SimObject {};
struct __CFNumber : SimObject {};
struct __CFBoolean : SimObject {};
struct __CFUUID : SimObject {};
struct __CFMachPort : SimObject {};
struct __CFRunLoop : SimObject {};
struct __CFRunLoopSource : SimObject {};
struct __CGEvent : SimObject {};

namespace {

template <typename T> T* as(CFTypeRef ref) {
    return static_cast<T*>(const_cast<void*>(ref));
}

// Most calls reach their object through here, so a null reference ends the test run at once with a
// message instead of being read.
SimObject* object(CFTypeRef ref) {
    if (ref == nullptr) {
        std::fputs("macOS simulation: a null reference where an object is required\n", stderr);
        std::abort();
    }
    return as<SimObject>(ref);
}

// Makes the constants and the run loop. They are not added to the live count, and CFRelease
// ignores them, so callers may release them like any other value.
template <typename T> T* immortal(CFTypeID type, std::string text = {}) {
    auto* made = new T();
    made->type = type;
    made->immortal = true;
    made->text = std::move(text);
    return made;
}

struct State {
    // Counts objects from make() that still hold a reference; immortal ones are left out.
    std::size_t live = 0;
    std::string application = "com.quillmere.Quillmere";
    // What is stored, as all processes would see it. The cache below is this process's own view
    // and may lag behind it until a synchronize.
    std::map<Domain, std::map<std::string, Value>> disk;
    std::map<Domain, std::map<std::string, Value>> cache;
    std::set<Domain> loaded;
    // Names changed here since the last synchronize, removals included. Only these are written
    // back, so other names in the same domain keep what another process wrote.
    std::map<Domain, std::set<std::string>> dirty;
    std::map<std::uint32_t, quillmere::macsim::DisplayFacts> displays;
    bool trusted = false;
    bool refusesTaps = false;
    std::vector<Tap> taps;
    std::vector<std::pair<SimObject*, std::string>> mainRunLoop; // retained sources and their modes
};

// Built on the first call, so it is ready however early it is used, even while other globals are
// still being initialised.
State& state() {
    static State instance;
    return instance;
}

template <typename T> T* make(CFTypeID type) {
    auto* made = new T();
    made->type = type;
    ++state().live;
    return made;
}

__CFString* makeString(const std::string& text) {
    auto* made = make<__CFString>(stringType);
    made->text = text;
    return made;
}

std::string text(CFStringRef ref) {
    return object(ref)->text;
}

// The caller must release the result. Booleans come back as the shared constants, for which that
// release does nothing, so callers need not tell the cases apart.
CFPropertyListRef propertyList(const Value& value) {
    if (const auto* string = std::get_if<std::string>(&value)) {
        return makeString(*string);
    }
    if (const auto* number = std::get_if<double>(&value)) {
        auto* made = make<__CFNumber>(numberType);
        made->number = *number;
        made->isFloat = true;
        return made;
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? kCFBooleanTrue : kCFBooleanFalse;
    }
    // A bare object whose type is none of text, number or Boolean; value() turns it back into
    // OtherValue through its default case.
    return make<SimObject>(otherType);
}

Value value(CFPropertyListRef ref) {
    const SimObject* held = object(ref);
    switch (held->type) {
    case stringType:
        return held->text;
    case numberType:
        return held->number;
    case booleanType:
        return held->flag;
    default:
        return OtherValue{};
    }
}

std::string applicationName(CFStringRef application) {
    // Compared by address, so only the constant itself selects the simulated application; another
    // string with the same text is taken as a literal name.
    if (application == kCFPreferencesCurrentApplication) {
        return state().application;
    }
    if (application == kCFPreferencesAnyApplication) {
        return quillmere::macsim::globalDomain;
    }
    return text(application);
}

// A user other than the two constants aborts, while a host other than kCFPreferencesAnyHost counts
// as the current host.
Domain domain(CFStringRef application, CFStringRef user, CFStringRef host) {
    if (user != kCFPreferencesCurrentUser && user != kCFPreferencesAnyUser) {
        std::fputs("macOS simulation: only the current user or any user\n", stderr);
        std::abort();
    }
    return {applicationName(application), user == kCFPreferencesAnyUser ? User::any : User::current,
            host == kCFPreferencesAnyHost ? Host::any : Host::current};
}

std::map<std::string, Value>& cached(const Domain& key) {
    State& s = state();
    // insert() reports true only the first time, so the disk is copied once and later writes by
    // another process stay unseen until CFPreferencesAppSynchronize copies it again.
    if (s.loaded.insert(key).second) {
        s.cache[key] = s.disk[key];
    }
    return s.cache[key];
}

CFPropertyListRef copy(const Domain& key, const std::string& name) {
    const auto& values = cached(key);
    const auto found = values.find(name);
    return found == values.end() ? nullptr : propertyList(found->second);
}

// The index is good only until reset() empties the taps; at() throws if it lies past the end.
Tap& tapOf(CFMachPortRef port) {
    return state().taps.at(object(port)->tap);
}

// Matches by address, so the argument must be the element inside state().taps. A copy of a tap
// would never count as scheduled.
bool scheduled(const Tap& tap) {
    for (const auto& [source, mode] : state().mainRunLoop) {
        if (mode == "kCFRunLoopCommonModes" && &state().taps.at(source->port->tap) == &tap) {
            return true;
        }
    }
    return false;
}

// Taps in the order the system runs them: head inserts before, tail appends after.
std::vector<std::size_t> tapOrder() {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < state().taps.size(); ++i) {
        if (state().taps[i].record.placement == kCGHeadInsertEventTap) {
            // Each head insert goes before all earlier taps. With tap 0 at the head, 1 at the tail
            // and 2 at the head, the order grows from 0 to 0, 1 and ends as 2, 0, 1.
            order.insert(order.begin(), i);
        } else {
            order.push_back(i);
        }
    }
    return order;
}

} // namespace

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;
const CFBooleanRef kCFBooleanTrue = [] {
    auto* made = immortal<__CFBoolean>(booleanType);
    made->flag = true;
    return made;
}();
const CFBooleanRef kCFBooleanFalse = immortal<__CFBoolean>(booleanType);
const CFStringRef kCFPreferencesAnyApplication =
    immortal<__CFString>(stringType, "kCFPreferencesAnyApplication");
const CFStringRef kCFPreferencesCurrentApplication =
    immortal<__CFString>(stringType, "kCFPreferencesCurrentApplication");
const CFStringRef kCFPreferencesAnyHost = immortal<__CFString>(stringType, "kCFPreferencesAnyHost");
const CFStringRef kCFPreferencesCurrentHost =
    immortal<__CFString>(stringType, "kCFPreferencesCurrentHost");
const CFStringRef kCFPreferencesAnyUser = immortal<__CFString>(stringType, "kCFPreferencesAnyUser");
const CFStringRef kCFPreferencesCurrentUser =
    immortal<__CFString>(stringType, "kCFPreferencesCurrentUser");
const CFRunLoopMode kCFRunLoopCommonModes =
    immortal<__CFString>(stringType, "kCFRunLoopCommonModes");

CFTypeID CFGetTypeID(CFTypeRef cf) {
    return object(cf)->type;
}

CFTypeRef CFRetain(CFTypeRef cf) {
    ++object(cf)->references;
    return cf;
}

void CFRelease(CFTypeRef cf) {
    SimObject* held = object(cf);
    // Must come before the counting below: constants were never added to the live count, so
    // freeing one would upset it and leave a dangling global.
    if (held->immortal) {
        return;
    }
    if (held->references <= 0) {
        std::fputs("macOS simulation: an object released once too often\n", stderr);
        std::abort();
    }
    if (--held->references == 0) {
        // A source holds a reference to its port, given back here with the source's last one. The
        // port may therefore be freed in this nested call if nobody else holds it.
        if (held->port != nullptr) {
            CFRelease(held->port);
        }
        --state().live;
        delete held;
    }
}

CFTypeID CFStringGetTypeID(void) {
    return stringType;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding encoding) {
    if (encoding != kCFStringEncodingUTF8) {
        std::abort();
    }
    return makeString(cStr);
}

CFIndex CFStringGetLength(CFStringRef theString) {
    // UTF-16 units: one per code point, two for those beyond the basic plane.
    CFIndex units = 0;
    for (const unsigned char byte : object(theString)->text) {
        // Bytes of the form 10xxxxxx continue a character and are skipped. For C3 A9 only C3
        // counts, giving 1; a four-byte character such as F0 9F 98 80 has a lead byte of at least
        // F0 and gives 2.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding) {
    // One UTF-16 unit needs at most three UTF-8 bytes, and a pair of units takes four, which is
    // below six. The terminating null is not included, so a caller adds one for it.
    return length * 3;
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) {
    const std::string& held = object(theString)->text;
    // The comparison leaves room for the null: text of 5 bytes needs a buffer of 6. On failure the
    // buffer is left untouched.
    if (encoding != kCFStringEncodingUTF8 || static_cast<CFIndex>(held.size()) >= bufferSize) {
        return false;
    }
    std::memcpy(buffer, held.c_str(), held.size() + 1);
    return true;
}

CFTypeID CFNumberGetTypeID(void) {
    return numberType;
}

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
    auto* made = make<__CFNumber>(numberType);
    switch (theType) {
    case kCFNumberSInt32Type:
        made->number = *static_cast<const std::int32_t*>(valuePtr);
        break;
    case kCFNumberSInt64Type:
        // Numbers are held as double, so integers beyond 2 to the power 53 may be rounded.
        made->number = static_cast<double>(*static_cast<const std::int64_t*>(valuePtr));
        break;
    // Any other number type is read as a double, so the pointer must refer to one.
    default:
        made->number = *static_cast<const double*>(valuePtr);
        made->isFloat = true;
    }
    return made;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
    const double held = object(number)->number;
    switch (theType) {
    case kCFNumberSInt32Type:
        *static_cast<std::int32_t*>(valuePtr) = static_cast<std::int32_t>(held);
        return true;
    case kCFNumberSInt64Type:
        *static_cast<std::int64_t*>(valuePtr) = static_cast<std::int64_t>(held);
        return true;
    // As in CFNumberCreate, other types are treated as double, so the caller's buffer must be wide
    // enough for one.
    default:
        *static_cast<double*>(valuePtr) = held;
        return true;
    }
}

CFTypeID CFBooleanGetTypeID(void) {
    return booleanType;
}

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
    return object(boolean)->flag;
}

CFTypeID CFUUIDGetTypeID(void) {
    return uuidType;
}

CFStringRef CFUUIDCreateString(CFAllocatorRef, CFUUIDRef uuid) {
    const auto& bytes = object(uuid)->uuid;
    std::string formatted;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 hexadecimal digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            formatted += '-';
        }
        // Two digits and the terminating null.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        formatted += pair;
    }
    return makeString(formatted);
}

// Works in two steps whose order matters: changed names go to disk first, then the loaded domains
// are copied back. Reloading first would overwrite the unsaved changes. Only domains of the given
// application take part, so the global domain is refreshed only when it is named itself.
Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
    State& s = state();
    const std::string application = applicationName(applicationID);
    for (auto& [key, names] : s.dirty) {
        if (key.application != application) {
            continue;
        }
        for (const std::string& name : names) {
            const auto& values = s.cache[key];
            if (const auto found = values.find(name); found != values.end()) {
                s.disk[key][name] = found->second;
            } else {
                // A changed name that is missing from the cache was removed by
                // CFPreferencesSetAppValue, so it is removed from disk too.
                s.disk[key].erase(name);
            }
        }
        names.clear();
    }
    // Picks up what other processes wrote. If one stored a while this process set b, b was just
    // written above, a is still on disk, and the cache now has both.
    for (const Domain& key : s.loaded) {
        if (key.application == application) {
            s.cache[key] = s.disk[key];
        }
    }
    return true;
}

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID) {
    const std::string application = applicationName(applicationID);
    const std::string name = text(key);
    // The standard search: this application before the global domain, the user
    // before any user, and within each this host before any host.
    for (const User user : {User::current, User::any}) {
        for (const std::string& app : {application, std::string(quillmere::macsim::globalDomain)}) {
            for (const Host host : {Host::current, Host::any}) {
                // The first hit wins and already belongs to the caller. For the current user the
                // order is application on this host, application on any host, global on this host,
                // global on any host; the same four follow for any user.
                if (CFPropertyListRef found = copy({app, user, host}, name)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

CFPropertyListRef CFPreferencesCopyValue(CFStringRef key, CFStringRef applicationID,
                                         CFStringRef userName, CFStringRef hostName) {
    return copy(domain(applicationID, userName, hostName), text(key));
}

void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
    const Domain target{applicationName(applicationID), User::current, Host::any};
    // Loads the domain before changing it. A value put into an unloaded cache would be lost when
    // the first read copied the disk over it.
    auto& values = cached(target);
    if (value == nullptr) {
        values.erase(text(key));
    } else {
        // The global qualifier is needed because the parameter hides the function of the same
        // name. The value is converted to a variant, so no reference to the caller's object is
        // kept.
        values[text(key)] = ::value(value);
    }
    // Recorded for removals as well, or the old value would return from disk at the next
    // synchronize.
    state().dirty[target].insert(text(key));
}

CFTypeID CFMachPortGetTypeID(void) {
    return portType;
}

// The tap stays in the list with its flags cleared, so tests can still see it and the indices held
// by other ports stay right. Its source is not taken off the run loop.
void CFMachPortInvalidate(CFMachPortRef port) {
    Tap& tap = tapOf(port);
    tap.record.valid = false;
    tap.record.enabled = false;
}

Boolean CFMachPortIsValid(CFMachPortRef port) {
    return tapOf(port).record.valid;
}

CFRunLoopSourceRef CFMachPortCreateRunLoopSource(CFAllocatorRef, CFMachPortRef port, CFIndex) {
    auto* made = make<__CFRunLoopSource>(sourceType);
    // Keeps the port alive as long as the source, since scheduled() follows this pointer;
    // CFRelease gives the reference back.
    made->port = object(CFRetain(port));
    return made;
}

CFRunLoopRef CFRunLoopGetMain(void) {
    // One object for the whole run, as adding and removing sources compare the run loop by
    // address.
    static __CFRunLoop* const main = immortal<__CFRunLoop>(runLoopType);
    return main;
}

CFRunLoopRef CFRunLoopGetCurrent(void) {
    return CFRunLoopGetMain();
}

void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    if (rl != CFRunLoopGetMain()) {
        std::abort();
    }
    // The run loop holds its own reference, so the caller may release the source straight after
    // adding it. Removal or reset() gives it back.
    CFRetain(source);
    state().mainRunLoop.emplace_back(object(source), text(mode));
}

void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFRunLoopMode mode) {
    if (rl != CFRunLoopGetMain()) {
        std::abort();
    }
    auto& sources = state().mainRunLoop;
    // Source and mode must both match, so the same source added under another mode stays. Nothing
    // is released when no entry is found.
    const auto found =
        std::find(sources.begin(), sources.end(), std::pair(object(source), text(mode)));
    if (found != sources.end()) {
        sources.erase(found);
        CFRelease(source);
    }
}

boolean_t CGDisplayIsMain(CGDirectDisplayID display) {
    const auto found = state().displays.find(display);
    return found != state().displays.end() && found->second.isMain;
}

boolean_t CGDisplayIsBuiltin(CGDirectDisplayID display) {
    const auto found = state().displays.find(display);
    return found != state().displays.end() && found->second.isBuiltin;
}

CFUUIDRef CGDisplayCreateUUIDFromDisplayID(uint32_t displayID) {
    const auto found = state().displays.find(displayID);
    // An unknown display and a known one without a UUID both give null, so callers have to check
    // before using or releasing the result.
    if (found == state().displays.end() || !found->second.uuid) {
        return nullptr;
    }
    auto* made = make<__CFUUID>(uuidType);
    made->uuid = *found->second.uuid;
    return made;
}

Boolean AXIsProcessTrusted(void) {
    return state().trusted;
}

CFMachPortRef CGEventTapCreate(CGEventTapLocation tap, CGEventTapPlacement place,
                               CGEventTapOptions options, CGEventMask eventsOfInterest,
                               CGEventTapCallBack callback, void* userInfo) {
    State& s = state();
    // Creation fails with null for either reason, and then no tap is recorded, so
    // Simulation::taps() does not show the attempt.
    if (s.refusesTaps || !s.trusted) {
        return nullptr;
    }
    Tap made;
    // A new tap starts enabled and valid. The last flag stays false here, because taps() works it
    // out from the run loop each time it is asked.
    made.record = {tap, place, options, eventsOfInterest, true, true, false};
    made.callback = callback;
    made.userInfo = userInfo;
    s.taps.push_back(made);
    auto* port = make<__CFMachPort>(portType);
    port->tap = s.taps.size() - 1;
    return port;
}

void CGEventTapEnable(CFMachPortRef tap, bool enable) {
    Tap& target = tapOf(tap);
    // An invalidated tap cannot be enabled again; the call then leaves it disabled.
    target.record.enabled = enable && target.record.valid;
}

bool CGEventTapIsEnabled(CFMachPortRef tap) {
    return tapOf(tap).record.enabled;
}

CGEventFlags CGEventGetFlags(CGEventRef event) {
    return object(event)->event.flags;
}

CGPoint CGEventGetLocation(CGEventRef event) {
    return object(event)->event.location;
}

void CGEventSetLocation(CGEventRef event, CGPoint location) {
    object(event)->event.location = location;
}

} // extern "C"

namespace quillmere::macsim {

// Releases the run loop's references first, since replacing the state would drop the pointers
// without freeing anything. Ports from before the reset must not be used with tap calls
// afterwards.
void Simulation::reset() {
    State& s = state();
    for (const auto& entry : s.mainRunLoop) {
        CFRelease(entry.first);
    }
    const std::size_t live = s.live;
    s = State();
    // Carried over because objects a test still holds can be released later. From zero, that
    // release would wrap the unsigned count round to a huge number.
    s.live = live;
}

std::size_t Simulation::liveObjects() {
    return state().live;
}

void Simulation::setApplicationIdentifier(const std::string& identifier) {
    state().application = identifier;
}

// Changes the disk only. A name this process has changed but not yet synchronized will overwrite
// this value when it does.
void Simulation::writeFromOtherProcess(const Domain& domain, const std::string& key,
                                       std::optional<Value> value) {
    if (value) {
        state().disk[domain][key] = *value;
    } else {
        state().disk[domain].erase(key);
    }
}

std::optional<Value> Simulation::storedValue(const Domain& domain, const std::string& key) {
    const auto& values = state().disk[domain];
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional<Value>(found->second);
}

void Simulation::setDisplay(std::uint32_t displayNumber, DisplayFacts facts) {
    state().displays[displayNumber] = facts;
}

void Simulation::setTrusted(bool trusted) {
    state().trusted = trusted;
}

void Simulation::setRefusesTaps(bool refuses) {
    state().refusesTaps = refuses;
}

std::vector<TapRecord> Simulation::taps() {
    std::vector<TapRecord> records;
    for (const Tap& tap : state().taps) {
        TapRecord record = tap.record;
        // Passes the stored element and not the copied record, as scheduled() compares addresses.
        record.scheduled = scheduled(tap);
        records.push_back(record);
    }
    return records;
}

// Runs the taps one after another, each getting the event the one before returned, so a location
// changed by one tap is what the next sees.
std::optional<CGPoint> Simulation::moveMouse(CGPoint location, CGEventFlags flags) {
    auto* event = make<__CGEvent>(eventType);
    event->event = {location, flags};
    CGEventRef current = event;
    for (const std::size_t index : tapOrder()) {
        // Copied because the callback may create a tap, which can move the vector's elements. The
        // flags are read anew for each index, so a tap disabled by an earlier callback is skipped.
        const Tap tap = state().taps[index];
        const bool wantsMovement = (tap.record.mask & (CGEventMask{1} << kCGEventMouseMoved)) != 0;
        if (tap.record.valid && tap.record.enabled && wantsMovement &&
            scheduled(state().taps[index])) {
            current = tap.callback(nullptr, kCGEventMouseMoved, current, tap.userInfo);
            // A null result drops the movement: later taps are not called, and the event made here
            // is still released.
            if (current == nullptr) {
                CFRelease(event);
                return std::nullopt;
            }
        }
    }
    // Read before the release, because current is usually that same event and may be freed by it.
    const CGPoint result = object(current)->event.location;
    CFRelease(event);
    return result;
}

void Simulation::disableTaps(CGEventType reason) {
    for (const std::size_t index : tapOrder()) {
        Tap& tap = state().taps[index];
        if (!tap.record.valid || !tap.record.enabled || !scheduled(tap)) {
            continue;
        }
        // Cleared before the notice goes out, so a callback that answers by enabling its tap again
        // keeps it enabled. The mask is not consulted for these notices.
        tap.record.enabled = false;
        auto* notice = make<__CGEvent>(eventType);
        // Taken after the flag is cleared and used for the call, so the callback may create taps
        // without leaving a dangling reference in use.
        const Tap copy = tap;
        copy.callback(nullptr, reason, notice, copy.userInfo);
        CFRelease(notice);
    }
}

std::size_t Simulation::mainRunLoopSourceCount() {
    return state().mainRunLoop.size();
}

std::unique_ptr<platform::Subscription> SimScreenSource::subscribe(std::function<void()> onChange) {
    return subscribers_.add(std::move(onChange));
}

void SimScreenSource::setScreens(std::vector<macos::NativeScreen> screens) {
    // Stored before notifying, so a subscriber that calls screens() from its callback gets the new
    // list.
    screens_ = std::move(screens);
    subscribers_.notify();
}

std::optional<std::string> SimAppService::registerService() {
    // Counted before the error check, so failed attempts show up in the count. An error leaves the
    // status as it was.
    ++registerCalls;
    if (registerError) {
        return registerError;
    }
    status_ = statusAfterRegistering;
    return std::nullopt;
}

std::optional<std::string> SimAppService::unregisterService() {
    ++unregisterCalls;
    if (unregisterError) {
        return unregisterError;
    }
    // Goes back to the value status_ starts with, whatever the status was before.
    status_ = 0;
    return std::nullopt;
}

} // namespace quillmere::macsim
