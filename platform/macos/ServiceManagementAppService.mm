#include "ServiceManagementAppService.h"

#import <Foundation/Foundation.h>
#import <ServiceManagement/ServiceManagement.h>

namespace quillmere::macos {

namespace {

std::optional<std::string> outcome(BOOL succeeded, NSError* error) {
    if (succeeded) {
        return std::nullopt;
    }
    NSString* message = error.localizedDescription;
    return std::string(message ? message.UTF8String : "The system refused the login item.");
}

} // namespace

long ServiceManagementAppService::status() const {
    return static_cast<long>(SMAppService.mainAppService.status);
}

std::optional<std::string> ServiceManagementAppService::registerService() {
    NSError* error = nil;
    const BOOL succeeded = [SMAppService.mainAppService registerAndReturnError:&error];
    return outcome(succeeded, error);
}

std::optional<std::string> ServiceManagementAppService::unregisterService() {
    NSError* error = nil;
    const BOOL succeeded = [SMAppService.mainAppService unregisterAndReturnError:&error];
    return outcome(succeeded, error);
}

} // namespace quillmere::macos
