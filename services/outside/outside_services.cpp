#include "services/outside/outside_services.h"

#include <string_view>

#include "services/outside/ad_mediation.h"
#include "services/outside/analytics_service.h"
#include "services/outside/store.h"

namespace Ostrevan {
namespace {
OutsideServices g_services;
}

const OutsideServices& Outside() { return g_services; }
void InstallOutsideServices(OutsideServices services) { g_services = std::move(services); }

}  // namespace Ostrevan
