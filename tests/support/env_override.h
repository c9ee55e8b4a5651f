#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

// An environment variable set for the life of the object (and for the child
// processes a test starts meanwhile), then put back as it was.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvOverride() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace test_support
