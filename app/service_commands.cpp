/*
 * Answers the `ads` and `events` requests out of the sandbox that ServiceSession holds. An `ads`
 * request names an action: config changes how the ad network behaves, state reports it, and finish
 * closes the ad now showing. `events` hands out the sandbox log piece by piece, with the caller
 * sending back the position it was last given. The handlers look the sandbox up at every request,
 * since sessions come and go while the commands stay registered.
 */
#include <string>

#include "app/automation.h"
#include "app/service_session.h"
#include "sandbox/sandbox_services.h"
#include "services/ads/ad_formats.h"
#include "services/ads/ad_settings.h"
#include "services/core/kestrune_settings.h"

namespace app {
namespace {

// Works on a copy of the present settings, so fields left out keep their values. A request with
// only fill:false changes fill alone, and the answer still lists all four settings as they now
// stand.
Json Configure(sandbox::SandboxAdNetwork& ads, const Request& request) {
    // A misspelled field is refused by name; otherwise the request would be answered as a success
    // with the setting unchanged.
    for (const auto& [key, value] : request.Body().items()) {
        if (key != "cmd" && key != "action" && key != "fill" && key != "load_fail" && key != "display_fail" &&
            key != "load_seconds") {
            throw RequestError("ads config: unknown field \"" + key + "\"");
        }
    }
    // Every field is checked before anything changes.
    sandbox::AdNetworkConfig config = ads.Config();
    if (request.Has("fill")) config.fill = request.Bool("fill");
    if (request.Has("load_fail")) config.loadFail = request.Bool("load_fail");
    if (request.Has("display_fail")) config.displayFail = request.Bool("display_fail");
    if (request.Has("load_seconds")) config.loadSeconds = request.Number("load_seconds", 0.0, 3600.0);
    ads.Configure(config);
    return Json{{"fill", config.fill},
                {"load_fail", config.loadFail},
                {"display_fail", config.displayFail},
                {"load_seconds", config.loadSeconds}};
}

Json AdsState(sandbox::SandboxServices& services) {
    sandbox::SandboxAdNetwork& ads = services.Ads();
    // May be null: every full-screen format then has an empty unit and reads as not ready, while
    // the banner is still reported from the network.
    const Ostrevan::AdSettings* settings = Ostrevan::KestruneSettings::GetAdSettings();
    // A banner is ready once loaded; a full-screen ad while the network holds one for its unit.
    Json ready = Json::object();
    for (const Ostrevan::AdFormatRow& format : Ostrevan::kAdFormats) {
        if (format.kind == Ostrevan::AdFormat::Banner) {
            ready[format.automationName] = ads.BannerLoaded();
            continue;
        }
        // `unitId` is a pointer to a member function, so each row of the format table picks its
        // own getter on the settings.
        const std::string unit = settings ? (settings->*format.unitId)() : std::string();
        ready[format.automationName] = !unit.empty() && ads.IsReady(format.kind, unit);
    }
    const auto& counters = ads.Counters();
    // Stays null until one of the two services below can supply it; the audio logo is asked first
    // and wins when both could.
    Json usPrivacy = nullptr;
    if (services.AudioLogo().PrivacyHandedOver()) {
        usPrivacy = services.AudioLogo().UsPrivacy();
    } else if (services.Billboard().Running()) {
        usPrivacy = services.Billboard().UserData().usPrivacy;
    }
    const auto showing = ads.Showing();
    return Json{
        {"showing", showing ? Json(Ostrevan::AdFormatOf(*showing).automationName) : Json(nullptr)},
        {"ready", ready},
        {"banner_shown", ads.BannerLoaded() && ads.BannerShown()},
        {"counters",
         {{"loads", counters.loads},
          {"loaded", counters.loaded},
          {"load_failures", counters.loadFailures},
          {"shows", counters.shows},
          {"display_failures", counters.displayFailures},
          {"rewards", counters.rewards},
          {"hidden", counters.hidden},
          {"revenue_reports", counters.revenueReports},
          {"audio_logo_shows", services.AudioLogo().Shows()}}},
        {"privacy", {{"consent", ads.Consent()}, {"do_not_sell", ads.DoNotSell()}, {"us_privacy", usPrivacy}}},
    };
}

}  // namespace

// The handlers keep `this`, so the session must outlive any request the automation still handles.
void ServiceSession::RegisterCommands(Automation& automation) {
    automation.Register("ads", [this](const Request& request) -> Json {
        if (!_sandbox) throw RequestError("the sandbox ad network is not running");
        const std::string action = request.String("action");
        if (action == "config") return Configure(_sandbox->Ads(), request);
        if (action == "state") return AdsState(*_sandbox);
        if (action == "finish") {
            // Leaving `reward` out means no reward, but a value that is not a bool is still an
            // error.
            const bool reward = request.Has("reward") && request.Bool("reward");
            if (!_sandbox->Ads().Showing()) throw RequestError("no ad is showing");
            _sandbox->Ads().Finish(reward);
            return Json::object();
        }
        throw RequestError("ads: unknown action \"" + action + "\" (config, state or finish)");
    });
    // Unlike `ads`, this does not fail without a sandbox: it answers an empty list and the
    // caller's own position, so polling can go on across sessions.
    automation.Register("events", [this](const Request& request) -> Json {
        const std::size_t since = request.Index("since");
        Json events = Json::array();
        if (!_sandbox) return Json{{"events", events}, {"next", since}};
        // Counted before the entries are read: if one were added in between, `next` would not step
        // past it.
        const std::size_t next = _sandbox->Log().Count();
        for (const auto& entry : _sandbox->Log().Since(since)) events.push_back(Json::parse(entry.dump()));
        // Never moves the caller back: with 8 entries, since 5 gives next 8, but since 12 gives 12
        // again.
        return Json{{"events", events}, {"next", std::max(next, since)}};
    });
}

}  // namespace app
