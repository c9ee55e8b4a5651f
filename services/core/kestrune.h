#pragma once

#include "services/core/handler_list.h"

namespace Ostrevan {

enum class InitializationStatus { NotInitialized = 0, Initializing = 1, Initialized = 2 };

// The service layer's start-up: consent first, then the social SDK, the
// attribution service and the ad mediation service; once the mediation
// service reports ready (on its own thread), the revenue hooks, the analytics
// start and the ads manager, on the main thread.
class Kestrune {
public:
    static constexpr const char* Version = "3.0.32";

    static InitializationStatus initializationStatus();
    static bool isInitialized();

    // Consent settled. Its first handler starts the services; handlers added
    // later run after it, in the order added.
    static HandlerList<>& OnATTComplete();
    // Raised once when the start-up has finished; its handlers are dropped then.
    static HandlerList<>& OnKestruneInitialized();

    // Once per session of the layer, when the first scene has loaded.
    static void AfterSceneLoad();
    // For games that turn initializeOnLaunch off; refused otherwise.
    static void Initialize();

};

// Starts the social network SDK; its failures are logged and never stop the start-up.
class FacebookInitializer {
public:
    static void Initialize();
};

}  // namespace Ostrevan
