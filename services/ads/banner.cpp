/*
 * Drives the banner through the mediation service: it is created after an optional header bid,
 * shown at once if the settings say so, and created again after a failed load. The displayed flag
 * records the last Show() or Hide() request.
 */
#include "services/ads/banner.h"

#include <fmt/format.h>

#include "services/ads/ad_settings.h"
#include "services/ads/ads_manager.h"
#include "services/ads/mediation_events.h"
#include "services/core/kestrune_logger.h"
#include "services/outside/ad_mediation.h"

namespace Ostrevan {

Banner::Banner() {
    KestruneLogger::Info("Createing Banner Ad");
    // Subscribed before the first load, so that a failure of that load is heard too.
    _loadFailed = MediationEvents::For(kFormat).loadFailed.Subscribe([this](const std::string&, const AdError& error) {
        KestruneLogger::Info(fmt::format("Banner ad failed to load with error code: {}, and message: {}",
                                         ErrorCodeName(error.code), error.message));
        CreateMaxBannerAd();
    });
    FirstLoad(kFormat, "Loading APS Banner", WhileAlive([this] { CreateMaxBannerAd(); }));
}

void Banner::CreateMaxBannerAd() {
    // Stops a late bid answer or failure from creating a banner whose type is not active.
    if (!AdsManager::IsAdTypeActive(AdType::Banner)) return;
    if (AdMediation* mediation = Mediation()) mediation->CreateBanner(UnitId(kFormat), Settings().bannerPosition);
    if (Settings().showBannerOnLoad) Show();
}

bool Banner::Show() {
    KestruneLogger::Info("Show Banner");
    if (AdMediation* mediation = Mediation()) mediation->ShowBanner(UnitId(kFormat));
    _isBannerDisplayed = true;
    return true;
}

void Banner::Hide() {
    KestruneLogger::Info("Hide Banner");
    if (AdMediation* mediation = Mediation()) mediation->HideBanner(UnitId(kFormat));
    _isBannerDisplayed = false;
}

void Banner::Dispose() {
    // Released first, so that a failure arriving during the teardown cannot create the banner
    // again.
    _loadFailed.Reset();
    KestruneLogger::Info("Disposing Banner Ad");
    Hide();
    if (AdMediation* mediation = Mediation()) mediation->DestroyBanner(UnitId(kFormat));
}

}  // namespace Ostrevan
