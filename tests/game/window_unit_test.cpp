/*
 * Checks which hat, weapon and cloak a preview unit wears at a given level, and when the unit
 * itself is visible. The fixture registers a mesh loader that answers any path and a
 * "TempItemUnit" template put together in code. The test fetches the unit once from the item
 * manager, then drives it level by level through SetTempItemUnit and reads the mesh names back
 * from its holders.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/resource/resources.h"
#include "game/units/window_unit.h"
#include "game/core/managers.h"
#include "game/data/temp_item_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;

// A null holder and a holder without a mesh both read as "", so the comparison fails with a
// message instead of a crash.
std::string MeshOf(const engine::MeshRenderer* holder) {
    return holder != nullptr && holder->GetMesh() ? holder->GetMesh()->Name() : "";
}

class WindowUnitTest : public GameTest {
protected:
    WindowUnitTest() {
        // Every name the look asks for exists, as one box each.
        engine::EnsureRenderAssetLoaders();
        engine::Resources::RegisterLoader<engine::Mesh>([](const std::string& path) {
            return std::make_shared<engine::Mesh>(path, std::vector<engine::MeshPart>{{}});
        });
        engine::Resources::RegisterTemplate({
            .name = "TempItemUnit",
            .poolable = false,
            .build =
                [](engine::GameObject& root) {
                    // Each part is a child object with its own renderer, so hiding the hat or the
                    // cloak leaves the rest visible.
                    auto holder = [&](const char* name) {
                        return &engine::GameObject::Create(name, &root.GetTransform())
                                    .AddComponent<engine::MeshRenderer>();
                    };
                    engine::MeshRenderer* skin = holder("Body");
                    engine::MeshRenderer* weapon = holder("Weapon");
                    engine::MeshRenderer* hat = holder("Hat");
                    engine::MeshRenderer* cloak = holder("Cloak");
                    // The four holders have one type and are told apart by position alone; a
                    // swapped pair would still compile.
                    root.AddComponent<WindowUnit>().SetHolders(skin, weapon, hat, cloak);
                },
        });
    }
};

TEST_F(WindowUnitTest, TheLookFollowsTheLevel) {
    struct Case {
        int level;
        bool hatShown;
        const char* hat;
        const char* weapon;
        const char* cloak;  // "" when hidden
    };
    // Level 0 hides the hat yet still gives it a mesh, and level 22 stops at the meshes numbered
    // 15.
    const Case cases[] = {
        {0, false, "Hat_0", "Weapon_0", ""},   {1, true, "Hat_1", "Weapon_1", ""},
        {4, true, "Hat_4", "Weapon_4", "Cloak_4"}, {9, true, "Hat_9", "Weapon_9", "Cloak_9"},
        {14, true, "Hat_14", "Weapon_14", ""}, {22, true, "Hat_15", "Weapon_15", ""},
    };
    TempItemManager& reserve = *Managers::TempItem();
    // The loop reads every level's look through this one pointer, so it relies on the manager
    // reusing the same unit.
    auto* unit = dynamic_cast<WindowUnit*>(reserve.PreviewUnit());
    ASSERT_NE(unit, nullptr);
    for (const Case& c : cases) {
        reserve.SetTempItemUnit(c.level);
        EXPECT_TRUE(unit->GetGameObject().ActiveSelf()) << c.level;
        EXPECT_EQ(unit->Hat()->GetGameObject().ActiveSelf(), c.hatShown) << c.level;
        EXPECT_EQ(MeshOf(unit->Hat()), c.hat) << c.level;
        EXPECT_EQ(MeshOf(unit->Weapon()), c.weapon) << c.level;
        const bool cloakShown = *c.cloak != '\0';
        EXPECT_EQ(unit->Cloak()->GetGameObject().ActiveSelf(), cloakShown) << c.level;
        // Whatever mesh a hidden cloak holds is left open, whereas the hat's is checked even while
        // hidden.
        if (cloakShown) {
            EXPECT_EQ(MeshOf(unit->Cloak()), c.cloak) << c.level;
        }
    }
    // Switching off must hide the unit and not destroy it, as the pointer is read once more.
    reserve.OffUnit();
    EXPECT_FALSE(unit->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
