/*
 * Declares the interface through which the layer reports named events and ad revenue to the
 * attribution service.
 */
#pragma once

#include <string>

namespace Ostrevan {

// Strings start empty and the amount at zero, so the sender fills in each field it knows.
struct AttributionRevenue {
    std::string platform;
    std::string currency;
    double amount = 0.0;
    std::string adUnitId;
    std::string networkName;
    std::string placementName;
    std::string adType;
};

// The attribution service.
class AttributionService {
public:
    virtual ~AttributionService() = default;

    virtual void Initialize(const std::string& apiKey, const std::string& secret) = 0;
    virtual void RegisterForAdNetworkAttribution() = 0;
    virtual void Event(const std::string& name) = 0;
    virtual void AdRevenue(const AttributionRevenue& revenue) = 0;
};

}  // namespace Ostrevan
