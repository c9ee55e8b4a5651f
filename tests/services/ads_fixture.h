#pragma once

#include "services/ads/ads_manager.h"
#include "services/core/kestrune.h"
#include "services_fixture.h"

namespace Ostrevan::testing_support {

// The layer started with only the full-screen formats, made at once.
class FullscreenTest : public ServicesTest {
protected:
    void StartFullscreen(KestruneSettings settings = FullSettings()) {
        settings.adSettings.AOS_BN_AdUnitID.clear();
        settings.adSettings.AOS_PlayOnApiKey.clear();
        settings.adSettings.AOS_AdvertyApiKey.clear();
        settings.adSettings.adInitializationDelay = 0.0f;
        Start(settings);
        StepSeconds(sandbox::SandboxAdNetwork::kSdkStartSeconds + 0.1);
        ASSERT_TRUE(Kestrune::isInitialized());
        Step(3);
        ASSERT_NE(AdsManager::GetInterstitial(), nullptr);
        if (settings.adSettings.hasRewarded()) {
            ASSERT_NE(AdsManager::GetRewarded(), nullptr);
        }
    }

    // Runs frames until `done` or `seconds` have passed; whether it was done.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

}  // namespace Ostrevan::testing_support
