#include "app/platform_factory.h"

#include "engine/core/log.h"

namespace app {
namespace {

// Fixed 1/60 s frames with nothing to draw.
class FixedStepPlatform final : public engine::Platform {
public:
    bool PumpEvents(engine::World&) override { return true; }
    float NextFrameSeconds() override { return 1.0f / 60.0f; }
    void Present(engine::World&) override {}
    bool SaveScreenshot(const std::filesystem::path&) override {
        engine::Log::Error("Screenshots need a window: headless runs draw nothing");
        return false;
    }
};

}  // namespace

std::unique_ptr<engine::Platform> MakePlatform(const Options& options, std::string& error) {
    if (options.headless) return std::make_unique<FixedStepPlatform>();
    error = "this build has no window backend yet; run with --headless";
    return nullptr;
}

}  // namespace app
