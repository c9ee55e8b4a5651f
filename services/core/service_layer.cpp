/*
 * Starts Kestrune before the event tracker, and ends both by dropping their shared state.
 */
#include "services/core/service_layer.h"

#include "services/analytics/event_tracker.h"
#include "services/core/kestrune.h"
#include "services/privacy/privacy.h"

namespace Ostrevan {

void StartServiceLayer() {
    Kestrune::AfterSceneLoad();
    EventTracker::AfterSceneLoad();
}

void EndServiceLayer() { engine::Runtime::Current().Drop<ServiceLayerState>(); }

// These variables live outside _parts, so dropping the parts would not reset them.
ServiceLayerState::~ServiceLayerState() {
    Privacy::CCPA_STRING.clear();
    Privacy::HAS_ATT_CONSENT = true;
    SingularAdDataSender::IS_COUNT = 0;
    SingularAdDataSender::RV_COUNT = 0;
}

}  // namespace Ostrevan
