#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "game/core/wood_press.h"

namespace game {

class Wood;

// The lobby's wood button: face (child 0), bank count (child 1) and a hint
// mark (child 2) that wiggles while wood waits to be spent. Held, it sends
// wood into the camp.
class WoodButton final : public WoodPress {
public:
    void PushAction() override;
    void UpAction() override;
    void SetCountTextValue(int count);
    void StartFeelMarkRot();
    void StopFeelMarkRot();
    bool IsPush() const override { return _isPush; }

    engine::Transform* Face() const;
    engine::Transform* FeelMark() const { return _feelMark.Get(); }
    const engine::TextMesh* CountText() const { return _countText.Get(); }

protected:
    void Awake() override;

private:
    void MoveFace(float y);

    engine::Ref<engine::SpriteRenderer> _buttonImage;
    engine::Tween _colorSeq;
    engine::Ref<engine::TextMesh> _countText;
    engine::Ref<engine::Transform> _feelMark;
    engine::Tween _feelMarkTw;
    glm::quat _feelMarkStartRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool _isPush = false;
};

// The wood bank. Every piece banked from the lane is written to the store
// together with the record that it was taken, so that no restart loses the
// one or repeats the other. One instance, on the hub's host object.
class WoodManager : public engine::Component {
public:
    int GetWoodCount() const { return _woodCount; }
    void UseWood(int count);
    void SpawnWood(const glm::vec3& position, int index, engine::Transform* parent);
    void SpawnRewardWood(const glm::vec3& position);
    void SpawnFillWood(int value);
    void GetWood(Wood& wood);
    void ReturnWood(Wood& wood);
    void StartFeelMarkTween();
    void StopFeelMarkTween();
    // Writes "WoodCount" without flushing: the bank and the wood sent into
    // the camp since the camp last saved.
    void SaveData();

    WoodButton* Button() const { return _woodButton.Get(); }

    static constexpr glm::vec3 kFillFrom{1.5f, 1.0f, -23.0f};
    static constexpr glm::vec3 kFillTo{0.0f, 1.0f, -20.5f};

protected:
    void Awake() override;
    void Start() override;

private:
    Wood* MakeWood(const glm::vec3& position, engine::Transform* parent);

    int _woodCount = 0;
    engine::Ref<WoodButton> _woodButton;
};

}  // namespace game
