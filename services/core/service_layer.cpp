/*
 * Starts and ends the layer by calling its parts in a fixed order; the parts keep their own state.
 */
#include "services/core/service_layer.h"

#include "services/ads/ads_manager.h"
#include "services/ads/mediation_events.h"
#include "services/ads/play_on.h"
#include "services/analytics/event_tracker.h"
#include "services/core/kestrune.h"
#include "services/core/kestrune_settings.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/outside/outside_services.h"
#include "services/privacy/privacy.h"
#include "services/review/review.h"

namespace Ostrevan {

void StartServiceLayer() {
    Kestrune::AfterSceneLoad();
    EventTracker::AfterSceneLoad();
}

void EndServiceLayer() {
    AdsManager::Reset();
    EventTracker::Reset();
    SingularAdDataSender::Reset();
    MediationEvents::ClearAll();
    AudioLogoEvents::ClearAll();
    Kestrune::Reset();
    Privacy::Reset();
    Review::Reset();
    // Comes after the resets, since one that asked for the settings later would load and hold the
    // asset again.
    KestruneSettings::Forget();
    // Last, so that actions queued during the resets are dropped too.
    MainThreadDispatcher::ClearQueue();
}

}  // namespace Ostrevan
