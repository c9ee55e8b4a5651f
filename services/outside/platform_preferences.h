#pragma once

#include <string>

namespace Ostrevan {

// The platform's default app preferences, where a consent-management
// platform leaves the consent strings. Read at every access.
class PlatformPreferences {
public:
    virtual ~PlatformPreferences() = default;
    virtual std::string GetString(const std::string& key, const std::string& fallback) = 0;
    virtual int GetInt(const std::string& key, int fallback) = 0;
};

}  // namespace Ostrevan
