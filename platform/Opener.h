#pragma once

#include <string>

namespace quillmere::platform {

class Opener {
public:
    virtual ~Opener() = default;
    // True when the system accepted the location.
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool openFile(const std::string& path) = 0;
};

} // namespace quillmere::platform
