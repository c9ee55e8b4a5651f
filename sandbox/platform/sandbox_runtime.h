#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/outside/platform_runtime.h"

namespace sandbox {

// The stand-in platform runtime. It holds the boxed-number class and the
// class of the mediated network whose interstitial skip offsets the start-up
// fix sets; it remembers what the network was told. Main thread only.
class SandboxPlatformRuntime final : public Ostrevan::PlatformRuntime {
public:
    static constexpr const char* kIntegerClass = "java.lang.Integer";
    static constexpr const char* kNetworkClass = "net.pubnative.lite.sdk.HyBid";

    SandboxPlatformRuntime();

    std::unique_ptr<Class> OpenClass(const std::string& name) override;
    std::unique_ptr<Object> NewObject(const std::string& className, int value) override;

    // As on a device without the network's library: opening the class fails.
    void RemoveClass(const std::string& name) { _classes.erase(name); }

    // Seconds after which the network's interstitials may be skipped, once set.
    std::optional<int> HtmlSkipOffset() const { return _htmlSkipOffset; }
    std::optional<int> VideoSkipOffset() const { return _videoSkipOffset; }
    // Handles given out and not yet released.
    int LiveHandles() const { return *_live; }

private:
    using StaticMethod = std::function<void(int)>;
    std::map<std::string, std::map<std::string, StaticMethod>> _classes;
    std::optional<int> _htmlSkipOffset;
    std::optional<int> _videoSkipOffset;
    // Shared with the handles, which may outlive a call.
    std::shared_ptr<int> _live = std::make_shared<int>(0);
};

}  // namespace sandbox
