/*
 * Creates the mediation service's banner, at once or after a header bid, and shows or hides it by
 * ad unit id. Both the first creation and the one after a failed load go through
 * CreateMaxBannerAd(), which does nothing once the format is no longer active. The displayed flag
 * changes only in Show() and Hide().
 */
#include "services/ads/banner.h"

#include <fmt/format.h>

#include "services/ads/ad_settings.h"
#include "services/ads/ads_manager.h"
#include "services/ads/header_bid.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/outside/ad_mediation.h"

namespace Ostrevan {

Banner::Banner() {
    KestruneLogger::Info("Createing Banner Ad");
    // Subscribed before the first creation below, so that a failure of that very load is already
    // heard.
    _loadFailed = MediationEvents::For(AdFormat::Banner)
                      .loadFailed.Add([this](const std::string&, const AdError& error) {
                          KestruneLogger::Info(fmt::format(
                              "Banner ad failed to load with error code: {}, and message: {}",
                              ErrorCodeName(error.code), error.message));
                          CreateMaxBannerAd();
                      });
    if (Settings().HasAPSKey(AdType::Banner)) {
        KestruneLogger::Info("Loading APS Banner");
        RequestBidThenLoad(HeaderBidding::Kind::Banner, 320, 50, Settings().apsBannerSlotId(), AdFormat::Banner,
                           Settings().bannerAdUnitId(), WhileAlive([this] { CreateMaxBannerAd(); }));
    } else {
        CreateMaxBannerAd();
    }
}

Banner::~Banner() { MediationEvents::For(AdFormat::Banner).loadFailed.Remove(_loadFailed); }

void Banner::CreateMaxBannerAd() {
    if (!AdsManager::IsAdTypeActive(AdType::Banner)) return;
    if (AdMediation* mediation = Mediation()) {
        mediation->CreateBanner(Settings().bannerAdUnitId(), Settings().bannerPosition);
    }
    if (Settings().showBannerOnLoad) Show();
}

// Without a mediation service the call still sets the flag and returns true.
bool Banner::Show() {
    KestruneLogger::Info("Show Banner");
    if (AdMediation* mediation = Mediation()) mediation->ShowBanner(Settings().bannerAdUnitId());
    _isBannerDisplayed = true;
    return true;
}

void Banner::Hide() {
    KestruneLogger::Info("Hide Banner");
    if (AdMediation* mediation = Mediation()) mediation->HideBanner(Settings().bannerAdUnitId());
    _isBannerDisplayed = false;
}

// Unsubscribes first, so that a late load failure cannot create the banner again, then hides
// before destroying, which also leaves the displayed flag false.
void Banner::Dispose() {
    MediationEvents::For(AdFormat::Banner).loadFailed.Remove(_loadFailed);
    KestruneLogger::Info("Disposing Banner Ad");
    Hide();
    if (AdMediation* mediation = Mediation()) mediation->DestroyBanner(Settings().bannerAdUnitId());
}

}  // namespace Ostrevan
