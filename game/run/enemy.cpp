/*
 * Implements the lane opponents: plain enemies, caged allies and the boss. Damage enters through
 * Hit() or IsOneKill() and, for enemies and the boss, ends in the virtual Die(), which gives the
 * reward and switches the object off; a cage ends in Open() instead. ResetEnemy() prepares an
 * opponent for another attempt. The boss differs in that its hit points, level and defeat are kept
 * in the preferences, so EnemyInit() may resume an earlier fight instead of starting a new one.
 */
#include "game/run/enemy.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/tween/tweens.h"
#include "game/core/army.h"
#include "game/units/window_unit.h"
#include "game/core/sound.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/core/game_flow.h"
#include "game/core/hp_color.h"
#include "game/units/coin.h"
#include "game/units/particle_manager.h"
#include "game/run/stage_manager.h"
#include "game/units/unit_stats.h"

namespace game {
namespace {

void PlayEffect(Define::EffectType type, const glm::vec3& position) {
    if (ParticleManager* particles = Managers::Particle()) particles->SpawnEffect(type, position);
}

Define::EffectType HitEffect(int level) {
    // Adds the variant to the first enumerator, so the three EnemyHit values must stay
    // consecutive. Level 25 gives variant 2, and level 30 is back at 0.
    return static_cast<Define::EffectType>(static_cast<int>(Define::EffectType::EnemyHit0) +
                                           Enemy::EffectVariant(level));
}

Define::EffectType DieEffect(int level) {
    // Relies on the EnemyDie values being consecutive in the same way.
    return static_cast<Define::EffectType>(static_cast<int>(Define::EffectType::EnemyDie0) +
                                           Enemy::EffectVariant(level));
}

constexpr glm::vec3 kHitEffectOffset{0.0f, 0.5f, -0.2f};
constexpr glm::vec3 kSparkOffset{0.0f, 1.0f, -0.5f};

// An absent or damaged number reads as 0 (no fight in progress), with a line
// naming the key when it was damaged.
std::uint64_t ReadStoredNumber(std::string_view key) {
    const std::string text = ReadStoredString(key, PrefKeys::DefaultBossHP);
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "12a" stops before the end, "-5" is refused for an
    // unsigned type, and a value beyond 64 bits reports an error.
    if (text.empty() || error != std::errc() || at != end) {
        engine::Log::Warning(fmt::format("Stored \"{}\" is damaged (\"{}\"); read as 0", key, text));
        return 0;
    }
    return value;
}

}  // namespace

bool Enemy::IsActive() const { return GetGameObject().ActiveInHierarchy(); }

bool Enemy::IsBarShown() const {
    engine::Transform* bar = _hpBar.Get();
    // Tests the frame's own switch, not the hierarchy, so the answer does not depend on whether
    // the enemy itself is active.
    return bar != nullptr && bar->Parent() != nullptr && bar->Parent()->GetGameObject().ActiveSelf();
}

void Enemy::CalcLevel() {
    for (int i = 0; i <= 61; ++i) {
        // The 64-bit 1 is needed because the shift goes up to 62. With 20 hit points, 16 is too
        // small and 32 fits, giving level 4; exactly 16 gives level 3.
        if ((std::uint64_t{1} << (i + 1)) >= _hp) {
            _level = i;
            return;
        }
    }
}

void Enemy::Setting() {
    // Relies on the template's child order. If a child is missing the references stay empty, and
    // the code that uses the bar tests for that.
    if (engine::Transform* frame = GetTransform().GetChild(2)) {
        if (engine::Transform* fill = frame->GetChild(0)) {
            _hpBar = fill;
            _hpFill = fill->GetGameObject().GetComponent<engine::SpriteRenderer>();
        }
    }
    _myAnim = GetGameObject().GetComponent<engine::Animator>();
    _isSetting = true;
}

void Enemy::EnemyInit() {
    if (!_isSetting) Setting();
    if (engine::MeshRenderer* shield = _shieldMF.Get()) {
        engine::EnsureRenderAssetLoaders();
        // Two levels share one shield, so 4 and 5 both load "Shield_2". The level must therefore
        // be set before this runs.
        shield->SetMesh(Managers::Resource().Load<engine::Mesh>("Shield_" + std::to_string(_level / 2)));
    }
}

void Enemy::ShowBar(bool shown) {
    if (engine::Transform* bar = _hpBar.Get()) {
        if (engine::Transform* frame = bar->Parent()) frame->GetGameObject().SetActive(shown);
    }
}

void Enemy::ApplyFill(float fill) {
    // Stored even without a bar, since Fill() reads it from here. Only x changes, so the bar
    // shrinks along one axis.
    _currentFill.x = fill;
    if (engine::Transform* bar = _hpBar.Get()) {
        bar->SetLocalScale({fill, _currentFill.y, _currentFill.z});
    }
    if (engine::SpriteRenderer* sprite = _hpFill.Get()) sprite->color = HpColor(fill);
}

void Enemy::HitShake() {
    engine::Transform& transform = GetTransform();
    if (_hitTw.IsActive()) {
        _hitTw.Kill();
        // Puts back z alone, leaving any movement in x and y. Struck at 5.04 on the way from 5.00
        // to 5.06, the enemy returns to 5.00 first; otherwise 5.04 would become the new resting
        // place.
        glm::vec3 rest = transform.Position();
        rest.z = _posZ;
        transform.SetPosition(rest);
    }
    _posZ = transform.Position().z;
    _hitTw = engine::Tweens::MoveZ(transform, _posZ + 0.06f, 0.05f)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(2, engine::LoopType::Yoyo)
                 .OnComplete([this] { _hitTw = {}; });
}

void Enemy::Hit(std::uint64_t damage) {
    Haptic::Light();
    const glm::vec3 position = GetTransform().Position();
    PlayEffect(HitEffect(_level), position + kHitEffectOffset);
    PlayEffect(Define::EffectType::Spark, position + kSparkOffset);
    HitShake();
    if (!IsBarShown()) ShowBar(true);
    float fill = 0.0f;
    // Comparing before subtracting keeps the unsigned value from wrapping. A hit of 8 on 20 leaves
    // 12 and a fill of 0.6; a hit of 25 on 12 takes the other branch and leaves 0.
    if (damage < _hp) {
        _hp -= damage;
        fill = static_cast<float>(_hp) / static_cast<float>(_maxHP);
    } else {
        _hp = 0;
    }
    ApplyFill(fill);
    // Virtual, so a boss struck through this method runs Boss::Die(). The bar is already at 0 by
    // then.
    if (_hp == 0) Die();
}

bool Enemy::IsOneKill(std::uint64_t damage) {
    // Not a mere question: when the damage is enough, the enemy is defeated here. _hp is left as
    // it was, so it is the inactive object, not the number, that marks the defeat.
    if (damage < _hp) return false;
    PlayEffect(Define::EffectType::Spark, GetTransform().Position() + kSparkOffset);
    Die();
    return true;
}

void Enemy::DefeatReward(Define::EffectType effect) {
    Haptic::Medium();
    const glm::vec3 position = GetTransform().Position();
    PlayEffect(effect, position);
    // The level is raised by one so that a level 0 enemy does not ask for a reward of level 0.
    Coin::SpawnAt(_level + 1, position);
    if (GameFlow* flow = Managers::Flow()) flow->SetFollowTarget();
}

void Enemy::Die() {
    Managers::Sound().Play("Die", 0.4f);
    DefeatReward(DieEffect(_level));
    GetGameObject().SetActive(false);
}

void Enemy::ResetEnemy() {
    // A full recovery, undoing a defeat or wounds. The object is not switched on here, and the
    // animation is restarted only if it is already active.
    _hp = _maxHP;
    _currentFill = glm::vec3(1.0f);
    if (engine::Transform* bar = _hpBar.Get()) bar->SetLocalScale(glm::vec3(1.0f));
    if (engine::SpriteRenderer* sprite = _hpFill.Get()) sprite->color = HpColor(1.0f);
    ShowBar(false);
    if (IsActive()) {
        if (engine::Animator* animator = _myAnim.Get()) animator->Play("Idle");
    }
}

// Caged ally ---------------------------------------------------------------

void Agent::EnemyInit() {
    // Replaces the base set-up entirely: no bar or shield is prepared, and the soldier inside is
    // shown at the cage's level.
    if (!_unit) {
        if (engine::Transform* child = GetTransform().GetChild(1)) {
            _unit = child->GetGameObject().GetComponent<WindowUnit>();
        }
    }
    if (WindowUnit* unit = _unit.Get()) unit->Setting(_level);
    // The upper bound is excluded, so the cage takes 3, 4 or 5 strikes.
    _cageHP = engine::Random::Range(3, 6);
}

// Rolls a new strike count. _hp needs no reset, because strikes on a cage do not lower it.
void Agent::ResetEnemy() { _cageHP = engine::Random::Range(3, 6); }

void Agent::Hit(std::uint64_t /*damage*/) {
    Haptic::Light();
    PlayEffect(Define::EffectType::EnemyHit1, GetTransform().Position());
    HitShake();
    // Each strike counts as one, whatever its damage. A cage of 3 opens on the third.
    _cageHP -= 1;
    if (_cageHP > 0) return;
    Open();
}

bool Agent::IsOneKill(std::uint64_t damage) {
    // _hp serves here only as the threshold for opening at once, apart from the strike count.
    if (damage < _hp) return false;
    Open();
    return true;
}

void Agent::Open() {
    // Read before the cage is released, as both the effect and the new unit are placed there.
    const glm::vec3 position = GetTransform().Position();
    PlayEffect(Define::EffectType::EnemyDie1, position);
    if (Roster* roster = Managers::Army()) roster->SpawnCageUnit(position, _level);
    // Switched off before the release so that the unit that struck reads the
    // cage as gone at its very next animation event, pooled or not.
    GetGameObject().SetActive(false);
    Managers::Resource().Destroy(&GetGameObject());
}

// Boss ----------------------------------------------------------------------

void Boss::EnemyInit() {
    if (!_hpBar) Setting();
    if (GameFlow* flow = Managers::Flow()) flow->SetBossTr(GetTransform());
    // A stored value other than 0 means a fight was left unfinished, so its wounds are restored:
    // 300 of 1000 gives a fill of 0.3.
    const std::uint64_t stored = ReadStoredNumber(PrefKeys::BossHP);
    if (stored != 0) {
        // A maximum below the wounds can only be a tampered save: the bar then
        // reads full instead of past its end.
        _maxHP = std::max(ReadStoredNumber(PrefKeys::BossMaxHP), stored);
        _hp = stored;
        ApplyFill(static_cast<float>(static_cast<double>(_hp) / static_cast<double>(_maxHP)));
    } else {
        const std::uint64_t total = StageManager::CurrentArmy().totalDamage;
        // The range excludes 4, so a new boss has two or three times the army's total damage; a
        // total of 500 gives 1000 or 1500.
        _maxHP = _hp = SaturatingMul(total, static_cast<std::uint64_t>(engine::Random::Range(2, 4)));
        // Kept as text because the integer preferences used elsewhere would not hold the full
        // 64-bit range.
        engine::Prefs::SetString(PrefKeys::BossHP, std::to_string(_hp));
        engine::Prefs::SetString(PrefKeys::BossMaxHP, std::to_string(_maxHP));
    }
    engine::Log::Info(fmt::format("Boss HP = {}", _hp));
    engine::Log::Info(fmt::format("Boss Max HP = {}", _maxHP));
}

bool Boss::IsDownAt(int level) {
    return ReadStoredInt(PrefKeys::BossDownLevel, PrefKeys::DefaultBossDownLevel) == level;
}

void Boss::PlaceDefeated() {
    if (!_hpBar) Setting();
    // Leaves the boss inactive with no hit points, so a later ResetEnemy() does not write to the
    // saved fight.
    _maxHP = _hp = 0;
    ShowBar(false);
    GetGameObject().SetActive(false);
}

void Boss::Hit(std::uint64_t damage) {
    // Wounds change only in memory here; ResetEnemy() stores them between attempts.
    Enemy::Hit(damage);
    if (!IsBarShown() && IsActive()) ShowBar(true);
}

void Boss::Die() {
    // Comes before the coin count is read below, so whatever the reward has credited by then is
    // recorded too.
    DefeatReward(Define::EffectType::EnemyDie0);
    DataManager& data = Managers::Data();
    // Stops at 6: from 5 it rises to 6, and from 6 it stays.
    data.BossLevel = std::min(data.BossLevel + 1, 6);
    engine::Prefs::SetInt(PrefKeys::BossLevel, data.BossLevel);
    // A stored 0 makes the next EnemyInit() size a new boss instead of resuming this one.
    engine::Prefs::SetString(PrefKeys::BossHP, "0");
    engine::Prefs::SetString(PrefKeys::BossMaxHP, "0");
    // Until the stage is won its lane holds no boss, also after a restart,
    // so that one stage never raises the boss level twice.
    if (const GameFlow* flow = Managers::Flow()) engine::Prefs::SetInt(PrefKeys::BossDownLevel, flow->StageLevel());
    // The coins it paid go with the record of its defeat, so that no later
    // flush can store the one without the other.
    engine::Prefs::SetInt(PrefKeys::Coin, data.GetCoin());
    GetGameObject().SetActive(false);
}

void Boss::ResetEnemy() {
    ShowBar(false);
    // Unlike a plain enemy the boss keeps its wounds. The active test matters after a defeat
    // through IsOneKill(), where _hp is still above 0 and would overwrite the "0" stored by Die().
    if (IsActive()) engine::Prefs::SetString(PrefKeys::BossHP, std::to_string(_hp));
}

}  // namespace game
