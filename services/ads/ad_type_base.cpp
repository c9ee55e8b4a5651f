/*
 * Gives the ad formats their shared settings access, guarded callbacks and retry wait.
 */
#include "services/ads/ad_type_base.h"

#include <algorithm>

#include "services/ads/ad_settings.h"
#include "services/core/kestrune_settings.h"
#include "services/core/real_time.h"
#include "services/outside/outside_services.h"

namespace Ostrevan {

const AdSettings& AdTypeBase::Settings() {
    static const AdSettings kDefaults;
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    return settings ? *settings : kDefaults;
}

AdMediation* AdTypeBase::Mediation() { return Outside().mediation; }

// The lambda holds only a weak pointer: once the format is destroyed, lock() fails and `action` is
// dropped without being run.
std::function<void()> AdTypeBase::WhileAlive(std::function<void()> action) const {
    return [alive = std::weak_ptr<int>(_alive), action = std::move(action)] {
        if (alive.lock()) action();
    };
}

void FullscreenAdType::OnLoadFailed() {
    // Failures 1, 2, 3 and 4 in a row wait 25, 50, 75 and 75 s.
    _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
    AfterRealSeconds(_retryAttempt * RetryInterval, WhileAlive([this] { Load(); }));
}

}  // namespace Ostrevan
