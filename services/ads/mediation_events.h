#pragma once

#include <string>

#include "services/core/handler_list.h"
#include "services/outside/ad_mediation.h"

namespace Ostrevan {

// The mediation service's notifications as the layer subscribes to them.
// The service delivers on a thread of its own; every notification but the
// SDK-initialised one is moved to the main thread (through the dispatcher)
// before any handler runs, so the formats, the rewards and the game's
// after-show handlers only ever run on the main thread, and the handlers of
// one notification run one after another in the order they were added.
class MediationEvents {
public:
    using UnitInfo = HandlerList<const std::string&, const AdInfo&>;
    using UnitError = HandlerList<const std::string&, const AdError&>;
    using UnitErrorInfo = HandlerList<const std::string&, const AdError&, const AdInfo&>;
    using UnitReward = HandlerList<const std::string&, const AdReward&, const AdInfo&>;

    struct Format {
        UnitInfo loaded;
        UnitError loadFailed;
        UnitErrorInfo displayFailed;
        UnitInfo displayed;
        UnitInfo hidden;
        UnitInfo revenuePaid;
    };

    static Format& For(AdFormat format);
    // Called on the service's thread.
    static HandlerList<>& SdkInitialized();
    static UnitReward& RewardReceived();

    // What the mediation service is given as its listener.
    static AdMediationListener& Listener();

};

}  // namespace Ostrevan
