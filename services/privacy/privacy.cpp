/*
 * Keeps the user's tracking answer and turns it into the settings the ad services take. An answer
 * enters through Initialize, which records it and passes it to the stored callback.
 * PrepareSettings takes a status of its own, sends the matching flags to mediation and the social
 * SDK, and rebuilds the privacy string. Neither calls the other, so an answer is both recorded and
 * sent out after the two have run.
 */
#include "services/privacy/privacy.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "services/core/kestrune_logger.h"
#include "services/core/service_layer.h"
#include "services/outside/ad_mediation.h"
#include "services/outside/outside_services.h"
#include "services/outside/platform_preferences.h"
#include "services/outside/social_sdk.h"

namespace Ostrevan {
namespace {

struct PrivacyState {
    AttAuthorizationStatus status = AttAuthorizationStatus::NotDetermined;
    // Stays set after it is called, so a later Initialize calls it again until another request
    // replaces it.
    std::function<void(AttAuthorizationStatus)> onAppTrackingAllow;
};

PrivacyState& P() { return ServiceLayerState::Get<PrivacyState>(); }

// The audience network's options; its failures never stop the start-up.
template <class... Args>
void SetDataProcessingOptions(Args&&... args) {
    // Forwarding lets one wrapper reach both overloads: options alone, or options with country and
    // state.
    SocialSdk* social = Outside().social;
    if (social == nullptr) return;
    try {
        social->SetDataProcessingOptions(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        engine::Log::Info(fmt::format("SetDataProcessingOptions: {}", error.what()));
    }
}

}  // namespace

thread_local std::string Privacy::CCPA_STRING;
thread_local bool Privacy::HAS_ATT_CONSENT = true;

std::string Privacy::GDPR_STRING() {
    PlatformPreferences* prefs = Outside().preferences;
    return prefs ? prefs->GetString("IABTCF_TCString", "") : std::string();
}

int Privacy::IS_GDPR_APPLICABLE() {
    PlatformPreferences* prefs = Outside().preferences;
    return prefs ? prefs->GetInt("IABTCF_gdprApplies", 0) : 0;
}

void Privacy::RequestTrackingAuthorization(std::function<void(AttAuthorizationStatus)> callback) {
    // Stored first because Initialize calls it before returning; an empty callback is skipped
    // there.
    P().onAppTrackingAllow = std::move(callback);
    Initialize(AttAuthorizationStatus::Authorized);
}

void Privacy::Initialize(AttAuthorizationStatus status) {
    KestruneLogger::Info(fmt::format("Initialize {}", AttAuthorizationStatusName(status)));
    P().status = status;
    HAS_ATT_CONSENT = status == AttAuthorizationStatus::Authorized;
    if (P().onAppTrackingAllow) P().onAppTrackingAllow(status);
}

AttAuthorizationStatus Privacy::LastStatus() { return P().status; }

void PrepareSettings(AttAuthorizationStatus status) {
    // Restricted and NotDetermined count as a refusal, just like Denied. LastStatus is not touched
    // here and keeps what Initialize stored.
    Privacy::HAS_ATT_CONSENT = status == AttAuthorizationStatus::Authorized;
    const bool consent = Privacy::HAS_ATT_CONSENT;
    if (AdMediation* mediation = Outside().mediation) {
        mediation->SetHasUserConsent(consent);
        mediation->SetDoNotSell(!consent);
        mediation->SetIsAgeRestrictedUser(false);
    }
    if (consent) {
        SetDataProcessingOptions(std::vector<std::string>{});
    } else {
        SetDataProcessingOptions(std::vector<std::string>{"LDU"}, 0, 0);
    }
    // The third character follows the do-not-sell flag: Denied gives SetDoNotSell(true) and
    // "1YYN", Authorized gives SetDoNotSell(false) and "1YNN".
    Privacy::CCPA_STRING = consent ? "1YNN" : "1YYN";
    KestruneLogger::Debug(fmt::format("Is GDPR applicable?: {}", Privacy::IS_GDPR_APPLICABLE()));
    KestruneLogger::Debug("GDPR string: " + Privacy::GDPR_STRING());
    KestruneLogger::Debug("Privacy string: " + Privacy::CCPA_STRING);
}

}  // namespace Ostrevan
