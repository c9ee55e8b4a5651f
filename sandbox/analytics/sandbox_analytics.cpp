/*
 * Turns analytics and attribution events into JSON, each going to a file of its own and to the
 * shared service log. Both services build their lines with Line, so the two files have the same
 * shape. The file's result is not looked at, so an event reaches the log even when its line could
 * not be written.
 */
#include "sandbox/analytics/sandbox_analytics.h"

#include <chrono>

#include <fmt/chrono.h>

#include "engine/core/time.h"

namespace sandbox {
namespace {

// The cast drops everything finer than a millisecond. The Z is literal text, so the clock has to
// give UTC.
std::string WallTimeText() {
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(engine::WallClock::Now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

nlohmann::ordered_json Line(const std::string& name, const nlohmann::ordered_json& params) {
    // The ordered type keeps the keys as inserted, so each line reads time, name, params.
    nlohmann::ordered_json line;
    line["time"] = WallTimeText();
    line["name"] = name;
    line["params"] = params;
    return line;
}

}  // namespace

SandboxAnalytics::SandboxAnalytics(const std::filesystem::path& dataDir, ServiceLog& log)
    : _file(dataDir / "analytics.jsonl"), _log(log) {}

void SandboxAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // The status is read when the callback runs on the worker, not when it is queued. The caller
    // waits for it meanwhile, so it must not hold a lock that the callback needs.
    _thread.Deliver([this, done = std::move(done)] { done(_status.load()); });
}

void SandboxAnalytics::LogEvent(const std::string& name, const std::vector<Ostrevan::AnalyticsParameter>& parameters) {
    // Starts as an object because a default JSON value is null: an event without parameters then
    // writes {}.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        // Each value keeps its own JSON type, number or text; a repeated name overwrites the
        // earlier value.
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    _file.Append(Line(name, params));
    _log.Add("analytics", name, std::move(params));
}

SandboxAttribution::SandboxAttribution(const std::filesystem::path& dataDir, ServiceLog& log)
    : _file(dataDir / "attribution.jsonl"), _log(log) {}

void SandboxAttribution::Initialize(const std::string& apiKey, const std::string& secret) {
    _started = !apiKey.empty() && !secret.empty();
}

void SandboxAttribution::Event(const std::string& name) { Write(name, nlohmann::ordered_json::object()); }

void SandboxAttribution::AdRevenue(const Ostrevan::AttributionRevenue& revenue) {
    nlohmann::ordered_json params;
    params["platform"] = revenue.platform;
    params["currency"] = revenue.currency;
    params["amount"] = revenue.amount;
    params["ad_unit_id"] = revenue.adUnitId;
    params["network"] = revenue.networkName;
    params["placement"] = revenue.placementName;
    params["ad_type"] = revenue.adType;
    Write("ad_revenue", std::move(params));
}

void SandboxAttribution::Write(const std::string& name, nlohmann::ordered_json params) {
    // The file comes first, since the next line moves the parameters away.
    _file.Append(Line(name, params));
    _log.Add("attribution", name, std::move(params));
}

}  // namespace sandbox
