#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "board_fixture.h"
#include "game/board/merge_grid.h"
#include "game/board/rewarded_item.h"
#include "game/data/temp_item_manager.h"
#include "sandbox/sandbox_services.h"
#include "services/ads/ads_manager.h"
#include "services/core/kestrune.h"
#include "services/core/kestrune_settings.h"
#include "services/core/service_layer.h"
#include "services/outside/outside_services.h"

namespace game::testing_support {

// The board with the real service layer over the sandbox network, started
// after the scene as the app starts it, and a rewarded cell placed by hand.
class BoardAdsTest : public BoardTest {
protected:
    BoardAdsTest() {
        // Parameterised names hold a '/'.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dataDir = std::filesystem::temp_directory_path() / ("mergelane-board-ads-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        sandbox = std::make_unique<sandbox::SandboxServices>(sandbox::SandboxOptions{.dataDir = dataDir});
    }
    ~BoardAdsTest() override {
        sandbox->Ads().SetListener(nullptr);
        sandbox->Flush();
        Ostrevan::EndServiceLayer();
        Ostrevan::InstallOutsideServices({});
        sandbox.reset();
        std::filesystem::remove_all(dataDir);
    }

    // Stage level 4 with `board`, the layer started on a network that
    // behaves as `config` says, and the full-screen formats made.
    void Open(const std::string& board, const sandbox::AdNetworkConfig& config, int highLevel = 6) {
        // Stored rather than reached in play, which would open its popup.
        engine::Prefs::SetInt(PrefKeys::HighLevel, highLevel);
        Save(board, 4);
        Load();
        sandbox->Ads().Configure(config);
        Ostrevan::KestruneSettings settings;
        Ostrevan::AdSettings& ads = settings.adSettings;
        ads.AOS_IS_AdUnitID = "test-interstitial";
        ads.AOS_RV_AdUnitID = "test-rewarded";
        ads.adInitializationDelay = 0.0f;
        Ostrevan::KestruneSettings::Use(settings);
        Ostrevan::InstallOutsideServices(sandbox->Wiring(sandbox::SandboxServices::TestKeys(), "com.mergelane.game"));
        sandbox->AttachTo(world);
        Ostrevan::StartServiceLayer();
        StepSeconds(static_cast<float>(sandbox::SandboxAdNetwork::kSdkStartSeconds) + 0.1f);
        ASSERT_TRUE(Ostrevan::Kestrune::isInitialized());
        Step(3);
        ASSERT_NE(Ostrevan::AdsManager::GetRewarded(), nullptr);
    }

    // Places the rewarded cell; its index, or -1.
    int PlaceRewarded() {
        Grid().SpawnRVItem();
        for (int i = 0; i < Grid().CellCount(); ++i) {
            if (Grid().Cell(i)->GetRVItem() != nullptr) return i;
        }
        return -1;
    }

    // Units on the board and in the reserve.
    static int UnitCount() {
        int count = 0;
        for (int i = 0; i < Grid().CellCount(); ++i) count += Grid().GetUnit(i) != nullptr;
        return count + static_cast<int>(Managers::TempItem()->Tokens().size());
    }

    // The "RV" events sent with the rewarded cell's placement.
    int RewardBoxViews() const {
        int count = 0;
        for (const auto& entry : sandbox->Log().Since(0)) {
            if (entry["service"] == "analytics" && entry["name"] == "RV" &&
                entry["params"]["RV_Type"] == RewardedItem::kPlacement) {
                ++count;
            }
        }
        return count;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<sandbox::SandboxServices> sandbox;
};

}  // namespace game::testing_support
