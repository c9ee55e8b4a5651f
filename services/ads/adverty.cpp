/*
 * Starts and stops the billboard network and hands it the camera, looking it up through Outside()
 * on every call, so the class holds no state of its own. Construction starts the network, and it
 * runs until Dispose() is called, since no destructor ends it.
 */
#include "services/ads/adverty.h"

#include "services/ads/ad_settings.h"
#include "services/core/kestrune_logger.h"
#include "services/core/kestrune_settings.h"
#include "services/outside/billboard_network.h"
#include "services/outside/outside_services.h"
#include "services/privacy/privacy.h"

namespace Ostrevan {

Adverty::Adverty(engine::Camera* mainCamera) {
    KestruneLogger::Info("Initializing Adverty");
    BillboardNetwork* network = Outside().billboard;
    const AdSettings* settings = KestruneSettings::GetAdSettings();
    if (network == nullptr || settings == nullptr) return;
    // The consent values are read once, here, so they must be settled before construction; nothing
    // in this class sends a later change to the network.
    const BillboardUserData userData{.consentString = Privacy::GDPR_STRING(),
                                     .gdprApplies = Privacy::IS_GDPR_APPLICABLE(),
                                     .usPrivacy = Privacy::CCPA_STRING};
    network->Initialize(settings->advertyApiKey(), /*mobile=*/true, !Privacy::HAS_ATT_CONSENT, userData);
    network->SetMainCamera(mainCamera);
}

void Adverty::SetMainCamera(engine::Camera* camera) {
    if (BillboardNetwork* network = Outside().billboard) network->SetMainCamera(camera);
}

void Adverty::Dispose() {
    KestruneLogger::Info("Terminating Adverty");
    if (BillboardNetwork* network = Outside().billboard) network->Terminate();
}

}  // namespace Ostrevan
