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


}  // namespace Ostrevan
