#include "services/outside/outside_services.h"

#include <string_view>

#include "engine/core/runtime.h"
#include "services/outside/ad_mediation.h"
#include "services/outside/analytics_service.h"
#include "services/outside/store.h"

namespace Ostrevan {
// The game's, in its engine runtime: installed around sessions of the layer,
// not dropped with one.
const OutsideServices& Outside() { return engine::Runtime::Current().Get<OutsideServices>(); }
void InstallOutsideServices(OutsideServices services) {
    engine::Runtime::Current().Get<OutsideServices>() = std::move(services);
}

std::string_view ErrorCodeName(AdError::Code code) {
    switch (code) {
        case AdError::Code::Unspecified: return "Unspecified";
        case AdError::Code::NoFill: return "NoFill";
        case AdError::Code::NetworkError: return "NetworkError";
        case AdError::Code::DisplayFailed: return "DisplayFailed";
    }
    return "Unspecified";
}

std::string_view DependencyStatusName(AnalyticsService::DependencyStatus status) {
    switch (status) {
        case AnalyticsService::DependencyStatus::Available: return "Available";
        case AnalyticsService::DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case AnalyticsService::DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::string_view ReviewErrorName(ReviewOperation::Error error) {
    switch (error) {
        case ReviewOperation::Error::NoError: return "NoError";
        case ReviewOperation::Error::NetworkError: return "NetworkError";
        case ReviewOperation::Error::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewOperation::Error::InvalidRequest: return "InvalidRequest";
        case ReviewOperation::Error::InternalError: return "InternalError";
    }
    return "InternalError";
}

}  // namespace Ostrevan
