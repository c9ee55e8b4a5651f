/*
 * Gives ad formats their shared plumbing: settings and the mediation service looked up at each
 * use, a first load that may wait for a header bid, and callbacks that die with their format. The
 * fullscreen part runs a cycle on mediation events: load, show, close, load again, with growing
 * waits after failed loads.
 */
#include "services/ads/ad_type_base.h"

#include <algorithm>

#include "services/ads/ad_formats.h"
#include "services/ads/ad_settings.h"
#include "services/ads/header_bid.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/core/kestrune_settings.h"
#include "services/core/real_time.h"
#include "services/outside/outside_services.h"

namespace Ostrevan {

const AdSettings& AdTypeBase::Settings() {
    // Static, so that references taken from the defaults stay valid after the call.
    static const AdSettings kDefaults;
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    return settings ? *settings : kDefaults;
}

AdMediation* AdTypeBase::Mediation() { return Outside().mediation; }

const std::string& AdTypeBase::UnitId(AdFormat kind) { return (Settings().*AdFormatOf(kind).unitId)(); }

std::function<void()> AdTypeBase::WhileAlive(std::function<void()> action) const {
    // Holds only a weak reference to _alive, which goes with the object, so a late call does
    // nothing.
    return [alive = std::weak_ptr<int>(_alive), action = std::move(action)] {
        if (alive.lock()) action();
    };
}

void AdTypeBase::FirstLoad(AdFormat kind, std::string_view bidLine, const std::function<void()>& load) const {
    const AdFormatRow& row = AdFormatOf(kind);
    if (!Settings().HasAPSKey(row.type)) {
        load();
        return;
    }
    KestruneLogger::Info(bidLine);
    RequestBidThenLoad(row.bidKind, row.bidWidth, row.bidHeight, (Settings().*row.bidSlotId)(), kind, UnitId(kind),
                       load);
}

FullscreenAdType::FullscreenAdType(AdFormat kind, HandlerList<>& afterShow) : _kind(kind), _afterShow(afterShow) {
    // The handlers capture this, so Keep() stores their subscriptions in the object itself.
    auto& events = MediationEvents::For(kind);
    Keep(events.loaded.Subscribe([this](const std::string&, const AdInfo&) { _retryAttempt = 0; }));
    Keep(events.loadFailed.Subscribe([this](const std::string&, const AdError&) { OnLoadFailed(); }));
    Keep(events.displayFailed.Subscribe([this](const std::string&, const AdError&, const AdInfo&) { Closed(); }));
    Keep(events.hidden.Subscribe([this](const std::string&, const AdInfo&) { Closed(); }));
}

bool FullscreenAdType::IsReady() {
    AdMediation* mediation = Mediation();
    return mediation && mediation->IsReady(_kind, UnitId(_kind));
}

void FullscreenAdType::LoadUnit() {
    if (IsReady()) return;
    if (AdMediation* mediation = Mediation()) mediation->Load(_kind, UnitId(_kind));
}

// Call only after IsReady() has returned true: the service pointer is used here without a test.
void FullscreenAdType::ShowUnit() { Mediation()->Show(_kind, UnitId(_kind)); }

void FullscreenAdType::OnLoadFailed() {
    // Failures in a row wait 25, 50, 75 and again 75 seconds; a successful load puts the count
    // back to 0.
    _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
    AfterRealSeconds(_retryAttempt * RetryInterval, WhileAlive([this] { Load(); }));
}

void FullscreenAdType::Closed() {
    _afterShow.Invoke();
    Load();
}

}  // namespace Ostrevan
