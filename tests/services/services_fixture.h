#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "sandbox/sandbox_services.h"
#include "services/core/kestrune_settings.h"
#include "services/core/service_layer.h"
#include "services/outside/outside_services.h"

namespace Ostrevan::testing_support {

constexpr float kFrame = 1.0f / 60.0f;

// Settings with every format filled in and no header bidding, so that loads
// go straight to the network.
inline KestruneSettings FullSettings() {
    KestruneSettings settings;
    settings.logLevel = LogLevel::Info;
    AdSettings& ads = settings.adSettings;
    ads.AOS_IS_AdUnitID = "test-interstitial";
    ads.AOS_RV_AdUnitID = "test-rewarded";
    ads.AOS_BN_AdUnitID = "test-banner";
    ads.AOS_PlayOnApiKey = "test-audio-logo";
    ads.AOS_AdvertyApiKey = "test-billboard";
    return settings;
}

// A fresh world, the sandbox services in a temporary data directory and the
// layer at its process-start state, per test.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        engine::Log::ClearCapture();
        dataDir = std::filesystem::temp_directory_path() /
                  ("mergelane-services-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        sandbox = std::make_unique<sandbox::SandboxServices>(sandbox::SandboxOptions{.dataDir = dataDir});
        sandbox->Ads().Configure({.fill = true, .loadFail = false, .displayFail = false, .loadSeconds = 0.0});
    }
    ~ServicesTest() override {
        sandbox->Ads().SetListener(nullptr);
        sandbox->Flush();
        EndServiceLayer();
        InstallOutsideServices({});
        sandbox.reset();
        std::filesystem::remove_all(dataDir);
    }

    // Ends the layer and replaces the sandbox with a new one, for a table of
    // cases that must not see each other's loaded ads.
    void FreshSandbox() {
        sandbox->Ads().SetListener(nullptr);
        sandbox->Flush();
        EndServiceLayer();
        InstallOutsideServices({});
        if (engine::GameObject* ticker = world.Find("SandboxServices")) world.Destroy(*ticker);
        world.FlushDestroyed();
        sandbox = std::make_unique<sandbox::SandboxServices>(sandbox::SandboxOptions{.dataDir = dataDir});
        sandbox->Ads().Configure({.fill = true, .loadFail = false, .displayFail = false, .loadSeconds = 0.0});
    }

    // Wires the sandbox in and starts the layer as the first scene does.
    void Start(const KestruneSettings& settings = FullSettings()) {
        KestruneSettings::Use(settings);
        InstallOutsideServices(sandbox->Wiring(sandbox::SandboxServices::TestKeys(), "com.mergelane.game"));
        if (world.Find("SandboxServices") == nullptr) sandbox->AttachTo(world);
        StartServiceLayer();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    double Now() const { return world.Time().realtimeSinceStartup; }

    static int CountLog(const std::string& fragment) {
        int count = 0;
        for (const engine::LogLine& line : engine::Log::Since(0)) {
            if (line.text.find(fragment) != std::string::npos) ++count;
        }
        return count;
    }
    // Index of the first captured line holding `fragment`, or -1.
    static int LogIndex(const std::string& fragment) {
        const auto lines = engine::Log::Since(0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<std::string> EventNames(const std::string& service) const {
        std::vector<std::string> names;
        for (const auto& entry : sandbox->Log().Since(0)) {
            if (entry["service"] == service) names.push_back(entry["name"].get<std::string>());
        }
        return names;
    }

    engine::World world{"Game"};
    std::filesystem::path dataDir;
    std::unique_ptr<sandbox::SandboxServices> sandbox;
};

}  // namespace Ostrevan::testing_support
