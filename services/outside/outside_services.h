#pragma once

#include <string>

namespace Ostrevan {

class AdMediation;
class AnalyticsService;
class AttributionService;
class AudioLogoNetwork;
class BillboardNetwork;
class HeaderBidding;
class PlatformPreferences;
class SocialSdk;
class Store;

// The access values of the outside services. Never logged.
struct AccessKeys {
    std::string sdkKey;
    std::string attributionKey;
    std::string attributionSecret;
};

// The outside services the layer talks to, as the executable wires them; any
// may be missing, and the layer then leaves out what it would ask of it.
struct OutsideServices {
    AdMediation* mediation = nullptr;
    HeaderBidding* headerBidding = nullptr;
    AudioLogoNetwork* audioLogo = nullptr;
    BillboardNetwork* billboard = nullptr;
    AnalyticsService* analytics = nullptr;
    AttributionService* attribution = nullptr;
    SocialSdk* social = nullptr;
    Store* store = nullptr;
    PlatformPreferences* preferences = nullptr;
    AccessKeys keys;
    // The app's own store identifier.
    std::string applicationId;
};

const OutsideServices& Outside();
void InstallOutsideServices(OutsideServices services);

}  // namespace Ostrevan
