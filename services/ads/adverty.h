#pragma once

namespace engine {
class Camera;
}

namespace Ostrevan {

// The running in-game billboard network, from its start at construction to
// Dispose().
class Adverty {
public:
    explicit Adverty(engine::Camera* mainCamera);
    void SetMainCamera(engine::Camera* camera);
    void Dispose();
};

}  // namespace Ostrevan
