#pragma once

#include <functional>
#include <string>

namespace Ostrevan {

// The header-bidding partner. Its answers may come on any thread; the bid
// response and error are opaque, handed on to the mediation service.
class HeaderBidding {
public:
    virtual ~HeaderBidding() = default;

    virtual void Initialize(const std::string& appId) = 0;
    // The partner's identifier of the mediation service that delivers its bids.
    virtual void SetMediationNetwork(const std::string& network) = 0;
    virtual void SetUseGeoLocation(bool on) = 0;

    enum class Kind { Video, Banner };
    virtual void RequestBid(Kind kind, int width, int height, const std::string& slotId,
                            std::function<void(const std::string& response)> onSuccess,
                            std::function<void(const std::string& error)> onFailure) = 0;
};

}  // namespace Ostrevan
