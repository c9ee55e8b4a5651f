#pragma once

#include <functional>
#include <string>

#include "services/outside/ad_mediation.h"
#include "services/outside/header_bidding.h"

namespace Ostrevan {

// The first load of a format with header bidding: ask the partner for a bid,
// hand its answer (or its error) to the mediation service as the ad unit's
// local extra parameter "amazon_ad_response" (or "amazon_ad_error"), then
// `load`, on the main thread. Without a partner, `load` at once.
void RequestBidThenLoad(HeaderBidding::Kind kind, int width, int height, const std::string& slotId, AdFormat format,
                        const std::string& adUnitId, std::function<void()> load);

}  // namespace Ostrevan
