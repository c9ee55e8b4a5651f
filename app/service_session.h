#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class World;
}
namespace sandbox {
class SandboxServices;
}

namespace app {

class Automation;

// The service layer with the sandbox standing in for the outside services,
// for one run of the world: keys read, services wired, the layer started
// after the first scene, and everything ended (threads joined) after the world.
class ServiceSession {
public:
    ServiceSession();
    ~ServiceSession();
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    // Before the first scene: the sandbox is made and, once per game, the
    // start-up fixes run with its platform runtime.
    void Prepare(const std::filesystem::path& dataDir, bool headless);
    // After the first scene (prepared first if it was not).
    void Start(engine::World& world, const std::filesystem::path& dataDir, bool headless);
    void End();

    // The `ads` and `events` requests.
    void RegisterCommands(Automation& automation);

    sandbox::SandboxServices* Sandbox() { return _sandbox.get(); }

private:
    std::unique_ptr<sandbox::SandboxServices> _sandbox;
    bool _started = false;
};

}  // namespace app
