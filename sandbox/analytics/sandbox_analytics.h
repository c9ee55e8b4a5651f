#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "sandbox/core/notification_thread.h"
#include "sandbox/core/service_log.h"
#include "services/outside/analytics_service.h"
#include "services/outside/attribution_service.h"

namespace sandbox {

// The stand-in analytics service: every event becomes one line of
// `analytics.jsonl` in the data directory and an entry of the service log.
class SandboxAnalytics final : public Ostrevan::AnalyticsService {
public:
    SandboxAnalytics(const std::filesystem::path& dataDir, ServiceLog& log);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name, const std::vector<Ostrevan::AnalyticsParameter>& parameters) override;

    void SetDependencyStatus(DependencyStatus status) { _status = status; }
    void Flush() { _thread.Flush(); }

private:
    JsonLinesFile _file;
    ServiceLog& _log;
    NotificationThread _thread;
    std::atomic<DependencyStatus> _status{DependencyStatus::Available};
};

// The stand-in attribution service: `attribution.jsonl` and the service log.
// The key and secret are taken and kept to itself: never written anywhere.
class SandboxAttribution final : public Ostrevan::AttributionService {
public:
    SandboxAttribution(const std::filesystem::path& dataDir, ServiceLog& log);

    void Initialize(const std::string& apiKey, const std::string& secret) override;
    void RegisterForAdNetworkAttribution() override { _registered = true; }
    void Event(const std::string& name) override;
    void AdRevenue(const Ostrevan::AttributionRevenue& revenue) override;

    bool Started() const { return _started; }

private:
    void Write(const std::string& name, nlohmann::ordered_json params);

    JsonLinesFile _file;
    ServiceLog& _log;
    bool _started = false, _registered = false;
};

}  // namespace sandbox
