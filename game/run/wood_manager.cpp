/*
 * Keeps the count of wood in memory, shows it on the button and animates pieces on their way to
 * the bank or the camp. A lane piece gets its value when it is spawned, flies off when it is taken
 * and is added to the count when its flight completes; that same callback stores the count,
 * records the pickup and hands the piece back. The button tells the camp when filling starts and
 * stops. Awake has to run before Start, as it makes the button and reads the count that Start
 * shows.
 */
#include "game/run/wood_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/balance.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/run/camp_manager.h"
#include "game/run/pickups.h"

namespace game {
namespace {

int PickupWood() {
    const Balance& balance = Balance::Current();
    return engine::Random::Range(balance.woodPickupLow, balance.woodPickupHigh);
}

constexpr glm::vec4 kWhite{1.0f};

}  // namespace

// Button ---------------------------------------------------------------------

void WoodButton::Awake() {
    engine::Transform& transform = GetTransform();
    if (engine::Transform* face = transform.GetChild(0)) {
        _buttonImage = face->GetGameObject().GetComponent<engine::SpriteRenderer>();
    }
    if (engine::Transform* count = transform.GetChild(1)) {
        _countText = count->GetGameObject().GetComponent<engine::TextMesh>();
    }
    _feelMark = transform.GetChild(2);
    // The wiggle can be stopped at any angle, so the resting rotation is kept here, and both
    // starting and stopping the wiggle go back to it.
    if (engine::Transform* mark = _feelMark.Get()) _feelMarkStartRot = mark->LocalRotation();
}

engine::Transform* WoodButton::Face() const {
    engine::SpriteRenderer* face = _buttonImage.Get();
    return face != nullptr ? &face->GetTransform() : nullptr;
}

// Turns the face white while it slides to local height y in 0.2 seconds: 0 when pressed, 0.25 when
// let go. A quick press and release would otherwise leave two tweens pulling at the same height,
// so the running one is killed first.
void WoodButton::MoveFace(float y) {
    if (_colorSeq.IsActive()) _colorSeq.Kill();
    engine::SpriteRenderer* face = _buttonImage.Get();
    if (face == nullptr) return;
    engine::Ref<engine::SpriteRenderer> faceRef(face);
    auto sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::To<glm::vec4>(
                        faceRef, [faceRef] { return faceRef->color; },
                        [faceRef](const glm::vec4& color) { faceRef->color = color; }, kWhite, 0.2f))
        .Join(engine::Tweens::LocalMoveY(face->GetTransform(), y, 0.2f))
        .OnComplete([this] { _colorSeq = {}; });
    _colorSeq = sequence.AsTween();
}

void WoodButton::PushAction() {
    if (_colorSeq.IsActive()) _colorSeq.Kill();
    if (CampManager* camp = Managers::Camp()) camp->StartFillWood();
    _isPush = true;
    MoveFace(0.0f);
}

void WoodButton::UpAction() {
    if (_colorSeq.IsActive()) _colorSeq.Kill();
    if (CampManager* camp = Managers::Camp()) camp->StopFillWood();
    _isPush = false;
    MoveFace(0.25f);
}

void WoodButton::SetCountTextValue(int count) {
    if (engine::TextMesh* text = _countText.Get()) text->text = std::to_string(count);
}

void WoodButton::StartFeelMarkRot() {
    WoodManager* bank = Managers::Wood();
    // An empty bank has nothing to hint at, so the mark stays as it is.
    if (bank == nullptr || bank->GetWoodCount() <= 0) return;
    engine::Transform* mark = _feelMark.Get();
    if (mark == nullptr) return;
    // The wiggle never ends by itself; without this kill a second start would put two endless
    // loops on one mark.
    if (_feelMarkTw.IsActive()) _feelMarkTw.Kill();
    mark->SetLocalRotation(_feelMarkStartRot);
    mark->GetGameObject().SetActive(true);
    _feelMarkTw = engine::Tweens::LocalRotate(*mark, {0.0f, 0.0f, -15.0f}, 0.6f)
                      .SetEase(engine::Ease::InOutSine)
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void WoodButton::StopFeelMarkRot() {
    if (_feelMarkTw.IsActive()) _feelMarkTw.Kill();
    _feelMarkTw = {};
    if (engine::Transform* mark = _feelMark.Get()) {
        mark->SetLocalRotation(_feelMarkStartRot);
        mark->GetGameObject().SetActive(false);
    }
}

// Bank -------------------------------------------------------------------------

void WoodManager::Awake() {
    if (engine::GameObject* button = Managers::Resource().Instantiate("WoodButton")) {
        _woodButton = button->GetComponent<WoodButton>();
    }
    _woodCount = ReadStoredInt(PrefKeys::WoodCount, 0);
}

void WoodManager::Start() {
    if (WoodButton* button = _woodButton.Get()) {
        button->SetCountTextValue(_woodCount);
        if (_woodCount > 0) button->StartFeelMarkRot();
    }
}

// Changes the count in memory and on the button, but stores nothing; that is left to SaveData.
void WoodManager::UseWood(int count) {
    _woodCount -= count;
    WoodButton* button = _woodButton.Get();
    if (button == nullptr) return;
    if (_woodCount <= 0) button->StopFeelMarkRot();
    button->SetCountTextValue(_woodCount);
}

void WoodManager::StartFeelMarkTween() {
    if (WoodButton* button = _woodButton.Get()) button->StartFeelMarkRot();
}

void WoodManager::StopFeelMarkTween() {
    if (WoodButton* button = _woodButton.Get()) button->StopFeelMarkRot();
}

void WoodManager::SaveData() {
    // Wood already in the camp but not yet saved with it stays the bank's in
    // the store, as a quit before the camp's save gives it back.
    const CampManager* camp = Managers::Camp();
    // With 12 in the bank and 3 sent to the camp but not yet saved there, 15 is stored.
    engine::Prefs::SetInt(PrefKeys::WoodCount, _woodCount + (camp != nullptr ? camp->UnsavedWood() : 0));
}

// Gives null when the object or its Wood component can't be had, and the callers then spawn
// nothing.
Wood* WoodManager::MakeWood(const glm::vec3& position, engine::Transform* parent) {
    engine::GameObject* object = Managers::Resource().Instantiate("Wood", parent);
    Wood* wood = object != nullptr ? object->GetComponent<Wood>() : nullptr;
    if (wood == nullptr) return nullptr;
    object->GetTransform().SetLocalScale(glm::vec3(1.0f));
    object->GetTransform().SetPosition(position);
    return wood;
}

void WoodManager::SpawnWood(const glm::vec3& position, int index, engine::Transform* parent) {
    Wood* wood = MakeWood(position, parent);
    if (wood == nullptr) return;
    // The landing passes this index on to SetWoodData, and it takes values below 0 for a piece
    // without a record.
    wood->SpawnIndex = index;
    wood->SetWoodValue(PickupWood());
}

void WoodManager::SpawnRewardWood(const glm::vec3& position) {
    Wood* wood = MakeWood(position, nullptr);
    if (wood == nullptr) return;
    // A reward has no place in the lane, so with -1 its landing flushes the store itself. It takes
    // off at once, by the same path as a touched piece.
    wood->SpawnIndex = -1;
    wood->SetWoodValue(PickupWood());
    GetWood(*wood);
}

void WoodManager::GetWood(Wood& wood) {
    engine::Transform& transform = wood.GetTransform();
    // The piece may be gone when the landing runs. Through this reference the callback can still
    // bank the value and merely skip handing the piece back.
    engine::Ref<Wood> piece(wood);
    // What it carries and the stage it belongs to are taken at the touch.
    const int value = wood.GetWoodValue();
    const int index = wood.SpawnIndex;
    const int stage = Managers::Data().StagesCleared();
    auto flight = engine::Tweens::NewSequence();
    // The jump takes 1 second; the scale goes up to 2 and back in two halves of 0.5 seconds, so
    // both end together.
    flight.Append(engine::Tweens::Jump(transform, transform.Position() - glm::vec3(0.0f, 0.0f, 15.0f), 6.0f, 1, 1.0f)
                      .SetEase(engine::Ease::InSine))
        .Join(engine::Tweens::Scale(transform, 2.0f, 0.5f)
                  .SetEase(engine::Ease::InSine)
                  .SetLoops(2, engine::LoopType::Yoyo))
        .OnComplete([this, piece, value, index, stage] {
            _woodCount += value;
            // The bank goes to the store before the flush that records a lane
            // pickup as taken, so a kill keeps both or neither. A piece of a
            // stage that has ended (won while it flew, its record emptied)
            // is banked and flushed without a record: that stage is over.
            SaveData();
            DataManager& data = Managers::Data();
            // A piece taken with 4 stages cleared that lands when 5 are cleared goes to the other
            // branch, so its index can't mark a pickup of the new stage.
            if (index >= 0 && data.StagesCleared() == stage) {
                data.SetWoodData(index);
            } else {
                engine::Prefs::Save();
            }
            // Using 0 leaves the count alone and just redraws it on the button.
            UseWood(0);
            if (Wood* landed = piece.Get()) {
                // ReturnWood asks whether the piece is flying, so the flight is ended first;
                // otherwise the piece would be told to land again instead of being destroyed.
                landed->EndFlight();
                ReturnWood(*landed);
            }
        });
    // The piece holds its own flight, which lets ReturnWood cut it short with LandNow.
    wood.SetFlight(flight.AsTween());
}

void WoodManager::ReturnWood(Wood& wood) {
    // A piece cleared away mid-flight lands now; its landing hands it back.
    if (wood.IsFlying()) {
        wood.LandNow();
        return;
    }
    wood.StopRotTween();
    Managers::Resource().Destroy(&wood.GetGameObject());
}

// Shows one piece hopping into the camp. The value is handed to the camp's display at the landing,
// and the bank's count isn't touched here.
void WoodManager::SpawnFillWood(int value) {
    engine::GameObject* object = Managers::Resource().Instantiate("Wood", nullptr);
    Wood* wood = object != nullptr ? object->GetComponent<Wood>() : nullptr;
    if (wood == nullptr) return;
    engine::Transform& transform = object->GetTransform();
    transform.SetPosition(kFillFrom);
    transform.SetLocalScale(glm::vec3(1.0f));
    engine::Ref<Wood> piece(wood);
    // The piece swells to 1.3 in the first half second and shrinks to 0 between 0.5 and 0.9, so it
    // is out of sight just before the 1-second hop ends.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Jump(transform, kFillTo, 4.0f, 1, 1.0f))
        .Join(engine::Tweens::Scale(transform, 1.3f, 0.5f))
        .Insert(0.5f, engine::Tweens::Scale(transform, 0.0f, 0.4f))
        .OnComplete([this, piece, value] {
            Managers::Sound().Play("UseWood", 1.0f);
            // This piece was never given a flight through SetFlight, so ReturnWood goes straight
            // on to destroying it.
            if (Wood* landed = piece.Get()) ReturnWood(*landed);
            if (CampManager* camp = Managers::Camp()) {
                camp->ViewCounting(value);
                camp->CampScaleTween();
            }
        });
}

}  // namespace game
