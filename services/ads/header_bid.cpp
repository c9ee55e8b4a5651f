/*
 * Puts a header bid in front of a load. A bid and an error take the same path: queued to the main
 * thread, stored on the ad unit, then the load, so a failed bid does not cancel the load.
 */
#include "services/ads/header_bid.h"

#include "services/core/main_thread_dispatcher.h"
#include "services/outside/outside_services.h"

namespace Ostrevan {
namespace {

void HandOn(AdFormat format, const std::string& adUnitId, const char* key, const std::string& value,
            const std::function<void()>& load) {
    // Must come before load(), so that the request finds the parameter already set.
    if (AdMediation* mediation = Outside().mediation) mediation->SetLocalExtraParameter(format, adUnitId, key, value);
    load();
}

}  // namespace

void RequestBidThenLoad(HeaderBidding::Kind kind, int width, int height, const std::string& slotId, AdFormat format,
                        const std::string& adUnitId, std::function<void()> load) {
    HeaderBidding* partner = Outside().headerBidding;
    if (partner == nullptr) {
        load();
        return;
    }
    partner->RequestBid(
        kind, width, height, slotId,
        [=](const std::string& response) {
            // Everything is captured by value, because the answer may come after the function has
            // returned.
            MainThreadDispatcher::Enqueue([=] { HandOn(format, adUnitId, "amazon_ad_response", response, load); });
        },
        [=](const std::string& error) {
            MainThreadDispatcher::Enqueue([=] { HandOn(format, adUnitId, "amazon_ad_error", error, load); });
        });
}

}  // namespace Ostrevan
