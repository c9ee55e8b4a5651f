#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Ostrevan {

// The social network SDK and its audience ad network. Any call may throw.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() = 0;
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;

    // The audience network's data processing options (limited data use).
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

}  // namespace Ostrevan
