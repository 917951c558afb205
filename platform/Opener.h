#pragma once

#include <string>

namespace quillmere::platform {

// The system settings Quillmere sends the user to.
enum class SettingsPlace {
    dock,       // the dock's edge and hiding
    permission, // what it takes for Quillmere to be trusted to guard
};

class Opener {
public:
    virtual ~Opener() = default;
    // True when the system accepted the location.
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool openFile(const std::string& path) = 0;
    // Opens that place in the system's settings, or the nearest one the
    // platform has, or tells the user where it is; never reports failure.
    virtual void openSettings(SettingsPlace place) = 0;
};

} // namespace quillmere::platform
