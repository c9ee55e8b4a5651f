#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game_fixture.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/flow/game_manager.h"
#include "game/game.h"
#include "game/ui/ui_game_scene.h"

namespace game::testing_support {

// The whole game scene, as the app loads it, over an empty store and a
// virtual wall clock. Restart() plays a kill and a new start: only what was
// flushed survives into a fresh world and hub.
class FlowTest : public GameTestBase {
protected:
    FlowTest() {
        engine::WallClock::SetVirtual(engine::WallTime{} + std::chrono::hours(24 * 365 * 56));  // 2026
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        RegisterAssets();
    }
    ~FlowTest() override {
        _world.reset();
        engine::WallClock::UseReal();
    }

    // Starts the game on what the store holds now.
    void Start() {
        engine::Prefs::Save();
        // Start() may be called again without Restart(). The new World is then constructed before
        // the old one is destroyed, and the scene is loaded after that.
        _world = std::make_unique<engine::World>("Game");
        LoadGameScene(*_world);
        Step();
    }

    void Restart() {
        // The world goes first, so that anything its teardown writes without flushing is dropped
        // too. Dropping must also come before Start(), whose Save() would otherwise flush those
        // values.
        _world.reset();
        DropUnflushedPrefs();
        Start();
    }

    static GameManager& Flow() { return *Managers::Game(); }
    static UI_GameScene& Screen() { return *dynamic_cast<UI_GameScene*>(Flow().GameScene()); }

    template <class T>
    static T* Find(std::string_view name) {
        return Util::FindChild<T>(&Screen().GetGameObject(), name, true);
    }
    static bool Shown(std::string_view name) {
        // A name that is not found counts as not shown, so a false result does not prove that the
        // widget exists.
        engine::GameObject* go = Util::FindChild(&Screen().GetGameObject(), name, true);
        return go != nullptr && go->ActiveInHierarchy();
    }
    static std::string TextOf(std::string_view name) {
        const engine::Text* text = Find<engine::Text>(name);
        // The placeholder makes a failed comparison say which widget was missing.
        return text != nullptr ? text->text : "<missing " + std::string(name) + ">";
    }
    // Presses a button through its click handler, as a tap would.
    static void Press(std::string_view name) {
        engine::Button* button = Find<engine::Button>(name);
        // A failed ASSERT leaves only this function. The calling test goes on, although the press
        // did not happen.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << name << " is not shown";
        ASSERT_TRUE(button->Interactable()) << name << " cannot be pressed";
        button->onClick.Invoke();
    }

    static int StoredInt(std::string_view key) {
        const auto stored = engine::Prefs::Stored();
        const auto it = stored.find(std::string(key));
        if (it == stored.end()) return -1;
        const int* number = std::get_if<int>(&it->second);
        return number != nullptr ? *number : -1;
    }
    engine::World& World() { return *_world; }
    engine::World& SteppedWorld() override { return *_world; }

private:
    std::unique_ptr<engine::World> _world;
};

}  // namespace game::testing_support
