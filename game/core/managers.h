#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

class DataManager;
class PoolManager;
class ResourceManager;
class SceneManagerEx;
class SoundManager;
class UIManager;
class GameManager;
class UnitManager;
class UnitController;
class InputManager;
class GridManager;
class ParticleManager;
class StageManager;
class TempItemManager;
class WoodManager;
class CampManager;
class GameFlow;
class BoardSpace;
class Roster;

// Holds no state of its own: it exists so that Managers::EnemyCon() yields
// an object.
class EnemyController final : public engine::Component {};

// The one access point to every manager. The first read of any accessor
// makes the hub: a component on "@Managers", kept across scene loads, that
// owns the six plain managers and carries the eleven manager components.
//
// The hub lives as long as the world it was made in: destroying that world
// (as every test does at its end) takes the hub with it, and the next read
// in a new world makes a fresh one. A running game never destroys it.
//
// Making the hub makes a manager of every folder, so it is defined at the top
// of game/ (game/managers.cpp); folders below the ones they call reach them
// through Flow(), Board() and Army() instead of including them.
class Managers final : public engine::Component {
public:
    Managers();
    ~Managers() override;

    static DataManager& Data();
    static PoolManager& Pool();
    static ResourceManager& Resource();
    static SceneManagerEx& Scene();
    static SoundManager& Sound();
    static UIManager& UI();

    // Nothing until attached: a manager's creation step sees only those
    // attached before it.
    static GameManager* Game();
    static UnitManager* UnitMan();
    static UnitController* UnitCon();
    static EnemyController* EnemyCon();
    static InputManager* Input();
    static GridManager* Grid();
    static ParticleManager* Particle();
    static StageManager* Stage();
    static TempItemManager* TempItem();
    static WoodManager* Wood();
    static CampManager* Camp();

    // The game manager as the folders below it see it, the board as the
    // saved progress sees it and the army as the run sees it; nothing until
    // the game manager (the grid, the unit manager) is attached.
    static GameFlow* Flow();
    static BoardSpace* Board();
    static Roster* Army();

    static void Init();
    // Starts the game flow; the game scene calls it once its screen exists.
    static void GameInit();
    // Whether the hub exists, without making it.
    static bool Exists();
    // The hub's component, for routines that must outlive every scene.
    static Managers& Host();

private:
    static Managers& Instance();

    std::unique_ptr<DataManager> _data;
    std::unique_ptr<PoolManager> _pool;
    std::unique_ptr<ResourceManager> _resource;
    std::unique_ptr<SceneManagerEx> _scene;
    std::unique_ptr<SoundManager> _sound;
    std::unique_ptr<UIManager> _ui;

    engine::Ref<GameManager> _game;
    engine::Ref<UnitManager> _unitMan;
    engine::Ref<UnitController> _unitCon;
    engine::Ref<EnemyController> _enemyCon;
    engine::Ref<InputManager> _input;
    engine::Ref<GridManager> _grid;
    engine::Ref<ParticleManager> _particle;
    engine::Ref<StageManager> _stage;
    engine::Ref<TempItemManager> _tempItem;
    engine::Ref<WoodManager> _wood;
    engine::Ref<CampManager> _camp;
};

}  // namespace game
