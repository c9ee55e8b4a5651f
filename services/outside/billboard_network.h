#pragma once

#include <string>

namespace engine {
class Camera;
}

namespace Ostrevan {

struct BillboardUserData {
    std::string consentString;
    int gdprApplies = 0;
    std::string usPrivacy;
};

// The in-game billboard ad network: draws its ads on surfaces of the scene as
// one camera sees them.
class BillboardNetwork {
public:
    virtual ~BillboardNetwork() = default;
    virtual void Initialize(const std::string& apiKey, bool mobile, bool restrictUserData,
                            const BillboardUserData& userData) = 0;
    virtual void SetMainCamera(engine::Camera* camera) = 0;
    virtual void Terminate() = 0;
};

}  // namespace Ostrevan
