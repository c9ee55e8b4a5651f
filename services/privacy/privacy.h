#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"

namespace Ostrevan {

ENGINE_NAMED_ENUM(AttAuthorizationStatus, NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3)
inline std::string_view AttAuthorizationStatusName(AttAuthorizationStatus status) {
    return engine::EnumName(status, AttAuthorizationStatus::NotDetermined);
}

// The user's consent to tracking and the privacy strings handed to the ad
// services. The TCF values are read from the platform preferences at every
// access, so a consent-management platform that changes them is seen next time.
class Privacy {
public:
    // The game's thread's: set on its main thread, set back when the layer
    // ends.
    static thread_local std::string CCPA_STRING;
    static thread_local bool HAS_ATT_CONSENT;

    // "IABTCF_TCString", empty by default.
    static std::string GDPR_STRING();
    // "IABTCF_gdprApplies": 1 applies, 0 does not or undetermined.
    static int IS_GDPR_APPLICABLE();

    // This platform has no tracking prompt: the answer is Authorized, at once.
    static void RequestTrackingAuthorization(std::function<void(AttAuthorizationStatus)> callback);
    static void Initialize(AttAuthorizationStatus status);

    static AttAuthorizationStatus LastStatus();
};

// Hands the consent to the ad services and builds CCPA_STRING.
void PrepareSettings(AttAuthorizationStatus status);

}  // namespace Ostrevan
