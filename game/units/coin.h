#pragma once

#include <glm/vec3.hpp>

#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

// The rising "+" amount of every coin reward; it credits the coins at once.
class Coin : public engine::Component {
public:
    // What a reward of `coin` pays: as it is up to 5, then (coin - 5) div 4 + 5.
    static int PaidAmount(int coin);

    void Spawn(int coin, const glm::vec3& position);
    // Makes a pop-up from the template "Coin" and spawns it.
    static void SpawnAt(int coin, const glm::vec3& position);

private:
    engine::Ref<engine::TextMesh> _text;
};

}  // namespace game
