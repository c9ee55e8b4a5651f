/*
 * Turns the touch of a unit into a pickup, for wood and for boxes. SetWoodValue arms a piece of
 * wood by enabling its collider and starting its spin; the first touch disables the collider and
 * passes the piece to the wood bank. A box guards itself with a flag instead, then rises, spins
 * and destroys itself at the end of the sequence.
 */
#include "game/run/pickups.h"

#include "engine/tween/tweens.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"
#include "game/units/particle_manager.h"
#include "game/units/lane_layers.h"
#include "game/run/wood_manager.h"

namespace game {

void Wood::Find() {
    _woodTr = GetTransform().GetChild(0);
    _myCol = GetGameObject().GetComponent<engine::BoxCollider>();
    _isSetting = true;
}

void Wood::SetWoodValue(int value) {
    if (!_isSetting) Find();
    if (engine::BoxCollider* collider = _myCol.Get()) collider->SetEnabled(true);
    _value = value;
    StartRotTween();
}

void Wood::StartRotTween() {
    // The spin loops forever, so an earlier one must end first or two would turn the same model.
    if (_rotTw.IsActive()) _rotTw.Kill();
    engine::Transform* model = _woodTr.Get();
    if (model == nullptr) return;
    _rotTw = engine::Tweens::LocalRotate(*model, {0.0f, 180.0f, 0.0f}, 2.0f,
                                         engine::RotateMode::LocalAxisAdd)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Incremental);
}

void Wood::StopRotTween() {
    if (!_rotTw.IsActive()) return;
    _rotTw.Kill();
    if (engine::Transform* model = _woodTr.Get()) model->SetLocalRotation(glm::quat(1, 0, 0, 0));
    _rotTw = {};
}

void Wood::LandNow() {
    // Completes through a copy, since the landing it runs may clear _flyTw through EndFlight.
    engine::Tween flight = _flyTw;
    if (flight.IsActive()) flight.Complete();
}

void Wood::OnTriggerEnter(engine::Collider& other) {
    if (other.Layer() != kUnitLayer) return;
    engine::BoxCollider* collider = _myCol.Get();
    if (collider == nullptr || !collider->Enabled()) return;
    // Switched off before the bank is called, so a second unit touching the piece can't bank it
    // twice.
    collider->SetEnabled(false);
    if (WoodManager* bank = Managers::Wood()) bank->GetWood(*this);
}

void Item::OnTriggerEnter(engine::Collider& other) {
    if (other.Layer() != kUnitLayer || _isTouch) return;
    _isTouch = true;
    GetAction();
    Managers::Data().SetItemData(SpawnIndex);
}

void Item::GetAction() {
    engine::Transform& transform = GetTransform();
    // The object may be destroyed before the sequence ends; the callback then finds null and
    // stops.
    engine::Ref<engine::GameObject> self(GetGameObject());
    _getSeq = engine::Tweens::NewSequence();
    // Five quarter turns of 0.08 s take 0.4 s, exactly as long as the rise.
    _getSeq.Append(engine::Tweens::MoveY(transform, 2.0f, 0.4f).SetEase(engine::Ease::InSine))
        .Join(engine::Tweens::LocalRotate(transform, {0.0f, 90.0f, 0.0f}, 0.08f,
                                          engine::RotateMode::LocalAxisAdd)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(5, engine::LoopType::Incremental))
        .OnComplete([self] {
            engine::GameObject* object = self.Get();
            if (object == nullptr) return;
            if (ParticleManager* particles = Managers::Particle()) {
                particles->SpawnEffect(Define::EffectType::GetItem, object->GetTransform().Position());
            }
            Managers::Resource().Destroy(object);
        });
}

void Item::Clear() {
    _isTouch = false;
    GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace game
