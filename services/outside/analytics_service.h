/*
 * Declares the interface through which the layer reaches an analytics service, and the parameter
 * type its events carry. The dependency check answers through a callback, while LogEvent returns
 * nothing to its caller.
 */
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>
#include <string_view>

#include "engine/core/enum_names.h"

namespace Ostrevan {

struct AnalyticsParameter {
    std::string name;
    // Holds text or a number; a count is stored as a double.
    std::variant<std::string, double> value;
};

// The analytics service.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    ENGINE_NAMED_NESTED_ENUM(DependencyStatus, Available, UnavailableMissing, UnavailableOther)
    // The answer may come on any thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Both arguments are references, so an implementation that sends later must copy them.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // The service's predefined app-open event.
    static constexpr const char* kAppOpenEvent = "app_open";
};

inline std::string_view DependencyStatusName(AnalyticsService::DependencyStatus status) {
    return engine::EnumName(status, AnalyticsService::DependencyStatus::UnavailableOther);
}

}  // namespace Ostrevan
