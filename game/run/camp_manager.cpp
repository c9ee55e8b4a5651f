/*
 * Runs the lobby camp: it spends banked wood on the current level, shows the wood as it lands and
 * rebuilds the camp when the level is paid for. Two counters carry the progress,
 * _backWoodFillCount falling when wood is sent and _viewWoodFillCount when ViewCounting() reports
 * it. StartFillWood() starts a routine whose steps go through FillStep(), IsNextCamp() and
 * SendWood(). The level changes only when the view count reaches zero, in NextCamp(), which resets
 * both counters together.
 */
#include "game/run/camp_manager.h"

#include <algorithm>
#include <string>


#include "engine/prefs/prefs.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/tween/tweens.h"
#include "game/core/define.h"
#include "game/core/sound.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/units/particle_manager.h"
#include "game/run/wood_manager.h"

namespace game {

void Camp::SetMesh(int campLevel) {
    // The renderer is looked up on the first call and kept; later calls just swap the mesh, so
    // level 3 loads "Camp_3".
    if (!_isSetting) {
        _myMF = GetGameObject().GetComponent<engine::MeshRenderer>();
        _isSetting = true;
    }
    if (engine::MeshRenderer* holder = _myMF.Get()) {
        engine::EnsureRenderAssetLoaders();
        holder->SetMesh(Managers::Resource().Load<engine::Mesh>("Camp_" + std::to_string(campLevel)));
    }
}

void CampManager::Awake() {
    // The ground the camp stands on; the camp itself shrinks and grows.
    Managers::Resource().Instantiate("CampField");
    if (engine::GameObject* set = Managers::Resource().Instantiate("CampWoodCountSet")) {
        _woodCountSet = set;
        if (engine::Transform* text = set->GetTransform().GetChild(2)) {
            _woodCountText = text->GetGameObject().GetComponent<engine::TextMesh>();
        }
    }
    // The level and count are read before ShowCount() and SpawnCamp(), which display them. Both
    // counters start equal, since no wood is in flight yet.
    _campLevel = ReadStoredInt(PrefKeys::CampLevel, 0);
    _backWoodFillCount = ReadStoredInt(PrefKeys::WoodFillCount, PrefKeys::DefaultWoodFillCount);
    _viewWoodFillCount = _backWoodFillCount;
    ShowCount(_backWoodFillCount);
    SpawnCamp();
}

void CampManager::ShowCount(int count) {
    if (engine::TextMesh* text = _woodCountText.Get()) text->text = std::to_string(count);
}

void CampManager::SpawnCamp() {
    const glm::vec3 place{0.0f, 0.0f, kCampZ};
    // Without a camp one is created and grown from nothing. An existing camp is shrunk first and
    // gets its new mesh at scale 0, so the swap is not seen.
    Camp* camp = _currentCamp.Get();
    if (camp == nullptr) {
        engine::GameObject* made = Managers::Resource().Instantiate("Camp", place, 0.0f);
        camp = made != nullptr ? made->GetComponent<Camp>() : nullptr;
        if (camp == nullptr) return;
        _currentCamp = camp;
        camp->SetMesh(_campLevel);
        camp->GetTransform().SetLocalScale(glm::vec3(0.0f));
        engine::Tweens::Scale(camp->GetTransform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
        return;
    }
    // Held through a Ref because the camp may be destroyed during the 0.4 seconds of shrinking;
    // the callback then finds null and stops.
    engine::Ref<Camp> ref(camp);
    engine::Tweens::Scale(camp->GetTransform(), 0.0f, 0.4f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([this, ref, place] {
            Camp* rebuilt = ref.Get();
            if (rebuilt == nullptr) return;
            Managers::Sound().Play("NewLevelPopup", 1.0f);
            Haptic::Medium();
            rebuilt->SetMesh(_campLevel);
            rebuilt->GetTransform().SetLocalScale(glm::vec3(0.0f));
            engine::Tweens::Scale(rebuilt->GetTransform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
            if (ParticleManager* particles = Managers::Particle()) {
                particles->SpawnEffect(Define::EffectType::CampSpawn, place);
            }
        });
}

bool CampManager::IsNextCamp(int value) {
    // Despite the name this also acts: when the step covers what is left, it sends exactly the
    // remainder and ends the fill. With 4 left and a step of 10, 4 are sent and the bank keeps the
    // other 6.
    if (value < _backWoodFillCount) return false;
    const int rest = _backWoodFillCount;
    _backWoodFillCount = 0;
    if (WoodManager* bank = Managers::Wood()) SendWood(*bank, rest);
    StopFillWood();
    return true;
}

void CampManager::NextCamp() {
    // Wraps after the last level: from 9 the sum is 10, above kLastCampLevel, so the level becomes
    // 0. It is set first because the fill count and the mesh both depend on it.
    _campLevel = _campLevel + 1 > kLastCampLevel ? 0 : _campLevel + 1;
    _backWoodFillCount = _viewWoodFillCount = Define::GetWoodFillCount(_campLevel);
    ShowCount(_viewWoodFillCount);
    SpawnCamp();
}

void CampManager::StartFillWood() {
    if (_isFilling) return;
    _isFilling = true;
    _fillCo = StartRoutine(WoodFillCo());
    // Its first step runs at once and may already have ended it.
    if (!_isFilling) _fillCo = {};
}

void CampManager::StopFillWood() {
    // From inside its own step the routine ends itself on return.
    if (_isFilling && !_inFillStep) StopRoutine(_fillCo);
    _isFilling = false;
    _fillCo = {};
}

bool CampManager::FillStep(int value) {
    WoodManager* bank = Managers::Wood();
    if (bank == nullptr) return false;
    Haptic::Light();
    // Tells StopFillWood(), reached through IsNextCamp(), that it is being called from the running
    // routine and must not stop it.
    _inFillStep = true;
    const bool finished = IsNextCamp(value);
    _inFillStep = false;
    if (finished) return false;
    // IsNextCamp() returned false, so value is below the count and at least 1 remains after the
    // subtraction.
    _backWoodFillCount -= value;
    SendWood(*bank, value);
    return true;
}

void CampManager::SendWood(WoodManager& bank, int value) {
    // Counted before the bank is touched, so that anything UseWood() sets off already sees this
    // wood in UnsavedWood().
    _unsavedWood += value;
    bank.UseWood(value);
    bank.SpawnFillWood(value);
}

engine::Routine CampManager::WoodFillCo() {
    auto bankHolds = [] {
        const WoodManager* bank = Managers::Wood();
        return bank != nullptr && bank->GetWoodCount() > 0;
    };
    bool going = true;
    // Ten single pieces at 0.1 seconds make up the slow first second. The bank is tested before
    // every step, so a step never asks for more than it holds.
    for (int i = 0; going && i < 10 && bankHolds(); ++i) {
        going = FillStep(1);
        if (going) co_await Util::WaitGet(kStepSeconds);
    }
    while (going && bankHolds()) {
        // Nothing suspends between bankHolds() and this call, so the bank is still there. A bank
        // of 23 is sent as 10, 10 and 3 if the camp needs that much.
        going = FillStep(std::min(Managers::Wood()->GetWoodCount(), 10));
        if (going) co_await Util::WaitGet(kStepSeconds);
    }
    _isFilling = false;
    _fillCo = {};
}

void CampManager::ViewCounting(int value) {
    engine::TextMesh* text = _woodCountText.Get();
    // A pulse still running is stopped and the scale put back to 1, otherwise quick landings would
    // start from an enlarged text.
    if (_countTextTw.IsActive()) _countTextTw.Kill();
    if (text != nullptr) text->GetTransform().SetLocalScale(glm::vec3(1.0f));
    _viewWoodFillCount -= value;
    ShowCount(_viewWoodFillCount);
    if (text != nullptr) {
        _countTextTw = engine::Tweens::Scale(text->GetTransform(), 1.25f, 0.05f)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(2, engine::LoopType::Yoyo)
                           .OnComplete([this] { _countTextTw = {}; });
    }
    // An exact test, so the landed amounts must add up to the amounts sent. For a count of 20 and
    // enough wood, ten ones and a final ten reach 0.
    if (_viewWoodFillCount == 0) NextCamp();
}

void CampManager::CampScaleTween() {
    Camp* camp = _currentCamp.Get();
    if (camp == nullptr) return;
    // Same restart as for the count text: the new pulse begins at scale 1 however far the last one
    // had got.
    if (_campTw.IsActive()) _campTw.Kill();
    camp->GetTransform().SetLocalScale(glm::vec3(1.0f));
    _campTw = engine::Tweens::Scale(camp->GetTransform(), 1.1f, 0.05f)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(2, engine::LoopType::Yoyo)
                  .OnComplete([this] { _campTw = {}; });
}

void CampManager::SaveData() {
    // The camp's progress goes into this flush with the bank it came from.
    _unsavedWood = 0;
    // The bank saves after the reset above, so it does not store as its own the wood that the fill
    // count below already records as spent.
    if (WoodManager* bank = Managers::Wood()) bank->SaveData();
    engine::Prefs::SetInt(PrefKeys::CampLevel, _campLevel);
    engine::Prefs::SetInt(PrefKeys::WoodFillCount, _backWoodFillCount);
    engine::Prefs::Save();
}

}  // namespace game
