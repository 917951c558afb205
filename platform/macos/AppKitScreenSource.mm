#include "AppKitScreenSource.h"

#import <AppKit/AppKit.h>

namespace quillmere::macos {

namespace {

Rect rect(NSRect frame) {
    return {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
}

NSNumber* numberEntry(NSDictionary<NSDeviceDescriptionKey, id>* description, NSString* key) {
    id value = description[key];
    return [value isKindOfClass:[NSNumber class]] ? value : nil;
}

NSString* textEntry(NSDictionary<NSDeviceDescriptionKey, id>* description, NSString* key) {
    id value = description[key];
    return [value isKindOfClass:[NSString class]] ? value : nil;
}

class ObserverSubscription final : public platform::Subscription {
public:
    explicit ObserverSubscription(id token) : token_([token retain]) {}
    ~ObserverSubscription() override {
        [[NSNotificationCenter defaultCenter] removeObserver:token_];
        [token_ release];
    }
    ObserverSubscription(const ObserverSubscription&) = delete;
    ObserverSubscription& operator=(const ObserverSubscription&) = delete;

private:
    id token_;
};

} // namespace

std::vector<NativeScreen> AppKitScreenSource::screens() const {
    std::vector<NativeScreen> list;
    @autoreleasepool {
        for (NSScreen* screen in [NSScreen screens]) {
            NativeScreen native;
            native.frame = rect(screen.frame);
            native.visibleFrame = rect(screen.visibleFrame);
            if (NSString* name = screen.localizedName) {
                native.localizedName = name.UTF8String;
            }
            NSDictionary<NSDeviceDescriptionKey, id>* description = screen.deviceDescription;
            if (NSNumber* number = numberEntry(description, @"NSScreenNumber")) {
                native.screenNumber = number.unsignedIntValue;
            }
            if (NSNumber* bits = numberEntry(description, @"NSDeviceBitsPerSample")) {
                native.bitsPerSample = bits.longLongValue;
            }
            if (NSString* space = textEntry(description, @"NSDeviceColorSpaceName")) {
                native.colorSpaceName = std::string(space.UTF8String);
            }
            list.push_back(std::move(native));
        }
    }
    return list;
}

std::unique_ptr<platform::Subscription>
AppKitScreenSource::subscribe(std::function<void()> onChange) {
    auto handler = std::make_shared<std::function<void()>>(std::move(onChange));
    id token = [[NSNotificationCenter defaultCenter]
        addObserverForName:NSApplicationDidChangeScreenParametersNotification
                    object:nil
                     queue:[NSOperationQueue mainQueue]
                usingBlock:^(NSNotification*) {
                  (*handler)();
                }];
    return std::make_unique<ObserverSubscription>(token);
}

} // namespace quillmere::macos
