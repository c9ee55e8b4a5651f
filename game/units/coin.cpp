/*
 * Credits a coin reward and shows it as a pop-up that grows, rises, shrinks and is then released.
 * SpawnAt makes the object and hands over to Spawn, which pays before any animation starts, so the
 * balance never waits for the tweens.
 */
#include "game/units/coin.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"

namespace game {

// Integer division drops the remainder: 13 pays 8 / 4 + 5 = 7, while 6 to 8 still pay 5.
int Coin::PaidAmount(int coin) { return coin <= 5 ? coin : (coin - 5) / 4 + 5; }

void Coin::SpawnAt(int coin, const glm::vec3& position) {
    if (engine::GameObject* made = Managers::Resource().Instantiate("Coin")) {
        if (Coin* popup = made->GetComponent<Coin>()) popup->Spawn(coin, position);
    }
}

void Coin::Spawn(int coin, const glm::vec3& position) {
    const int paid = PaidAmount(coin);
    Managers::Data().AddCoin(paid);

    engine::Transform& transform = GetTransform();
    transform.SetPosition({position.x, 1.0f, position.z});
    // The label is looked up once and kept for later spawns of the same object.
    if (!_text) {
        if (engine::Transform* child = transform.GetChild(0)) _text = child->GetGameObject().GetComponent<engine::TextMesh>();
    }
    if (engine::TextMesh* text = _text.Get()) text->text = "+" + std::to_string(paid);

    transform.SetLocalScale(glm::vec3(0.0f));
    // The completion callback captures a Ref rather than a raw pointer, since it runs long after
    // this method has returned.
    engine::Ref<engine::GameObject> self(GetGameObject());
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(transform, 0.3f, 0.2f).SetEase(engine::Ease::Linear))
        .Join(engine::Tweens::MoveY(transform, 3.0f, 0.6f))
        .Append(engine::Tweens::Scale(transform, 0.0f, 0.2f).SetEase(engine::Ease::Linear))
        .OnComplete([self] { Managers::Resource().Destroy(self.Get()); });
}

}  // namespace game
