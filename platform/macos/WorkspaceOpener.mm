#include "WorkspaceOpener.h"

#include "SettingsAddresses.h"

#import <AppKit/AppKit.h>

namespace quillmere::macos {

bool WorkspaceOpener::openUrl(const std::string& url) {
    NSString* text = [NSString stringWithUTF8String:url.c_str()];
    NSURL* location = text ? [NSURL URLWithString:text] : nil;
    if (location == nil || location.scheme.length == 0) {
        return false;
    }
    return [[NSWorkspace sharedWorkspace] openURL:location];
}

bool WorkspaceOpener::openFile(const std::string& path) {
    NSString* text = [NSString stringWithUTF8String:path.c_str()];
    if (text == nil || ![[NSFileManager defaultManager] fileExistsAtPath:text]) {
        return false;
    }
    return [[NSWorkspace sharedWorkspace] openURL:[NSURL fileURLWithPath:text]];
}

void WorkspaceOpener::openSettings(platform::SettingsPlace place) {
    openSettingsPlace(
        place, [this](const std::string& url) { return openUrl(url); },
        [this](const std::string& path) { return openFile(path); });
}

} // namespace quillmere::macos
