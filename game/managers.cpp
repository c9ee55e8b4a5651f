/*
 * Builds one hub component on a host object the first time it is asked for, and hands out the
 * game's services and managers from it. Static accessors go through Instance(), which runs Init()
 * when the current runtime has no hub yet. The plain services are owned by the hub and come back
 * as references, while the managers are sibling components held weakly and come back as pointers
 * that may be null. Flow(), Board() and Army() wrap three of those managers in narrow interfaces,
 * so callers need not include the concrete classes. The hub reference and the three views live
 * together in the engine runtime's Hub.
 */
#include "game/core/managers.h"

#include "engine/core/runtime.h"
#include "engine/scene/world.h"
#include "game/board/grid_manager.h"
#include "game/board/input_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/army.h"
#include "game/core/game_flow.h"
#include "game/core/resources.h"
#include "game/core/scenes.h"
#include "game/core/sound.h"
#include "game/core/ui.h"
#include "game/data/board_access.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/camp_manager.h"
#include "game/units/particle_manager.h"
#include "game/run/stage_manager.h"
#include "game/units/unit_controller.h"
#include "game/run/wood_manager.h"

namespace game {
namespace {

// Each view reads its manager through a Ref: a view kept past its manager
// answers as though nothing were there.
class FlowView final : public GameFlow {
public:
    void Bind(GameManager& flow) { _flow = flow; }

    bool IsPlaying() const override { return _flow && _flow->IsPlaying(); }
    bool IsLobby() const override { return _flow && _flow->IsLobby(); }
    bool IsAudioOn() const override { return _flow && _flow->IsOnAudio; }
    bool IsHapticOn() const override { return _flow && _flow->IsOnHaptic; }
    GameScreen* Screen() const override { return _flow ? _flow->GameScene() : nullptr; }

    int StageLevel() const override { return _flow ? _flow->Level : 0; }
    int SpawnUnitLevel() const override { return _flow ? _flow->SpawnLevel : 0; }
    // With no manager bound the size falls back to GridSizeFor(0) rather than 0, so a caller still
    // gets the size the manager class gives for index 0.
    int GetGridSize() const override { return _flow ? _flow->GetGridSize() : GameManager::GridSizeFor(0); }
    void AddSpawnCount() override {
        if (_flow) _flow->AddSpawnCount();
    }
    void AddGoalCount() override {
        if (_flow) _flow->AddGoalCount();
    }
    void SetGridZone(GridZone* zone) override {
        if (_flow) _flow->SetGridZone(zone);
    }
    void SetBossTr(engine::Transform& node) override {
        if (_flow) _flow->SetBossTr(node);
    }
    void SetFollowTarget() override {
        if (_flow) _flow->SetFollowTarget();
    }
    void CheckStageClear() override {
        if (_flow) _flow->CheckStageClear();
    }

private:
    engine::Ref<GameManager> _flow;
};

class BoardView final : public BoardSpace {
public:
    void Bind(GridManager& grid) { _grid = grid; }

    // No free cell within the rows in use counts as a full board.
    int TakeFreeCell() override {
        // Returns -1 when there is no grid, when it is full, or when the draw finds nothing. A
        // drawn cell is passed to FillGrid before it is returned, so the caller receives a cell
        // that is already taken and must not fill it again.
        GridManager* grid = _grid.Get();
        if (grid == nullptr || grid->IsFull()) return -1;
        const int cell = UnitManager::DrawEmptyCell();
        if (cell >= 0) grid->FillGrid(cell);
        return cell;
    }

private:
    engine::Ref<GridManager> _grid;
};

class ArmyView final : public Roster {
public:
    void Bind(UnitManager& army) { _army = army; }

    void ReturnUnit(Unit* unit) override {
        if (_army) _army->ReturnUnit(unit);
    }
    Unit* SpawnCageUnit(const glm::vec3& position, int level) override {
        // Null here means no army manager is bound, so callers have to check the result.
        return _army ? _army->SpawnCageUnit(position, level) : nullptr;
    }
    std::uint64_t GetUnitBestDamage() const override { return _army ? _army->GetUnitBestDamage() : 0; }
    std::uint64_t GetUnitTotalDamage() const override { return _army ? _army->GetUnitTotalDamage() : 0; }
    std::uint64_t GetOneKillCut() const override { return _army ? _army->GetOneKillCut() : 0; }

private:
    engine::Ref<UnitManager> _army;
};

// Points the shared view at the manager of the moment and returns it, or returns null when that
// manager is gone. Binding is repeated on every request, so a hub rebuilt later is picked up
// without resetting the views. The returned pointer belongs to the Hub and must not be deleted.
template <class View, class Manager>
View* Bound(View& view, Manager* manager) {
    if (manager == nullptr) return nullptr;
    view.Bind(*manager);
    return &view;
}

// The hub of the calling thread's game, kept in its engine runtime.
struct Hub {
    engine::Ref<Managers> instance;
    FlowView flow;
    BoardView board;
    ArmyView army;
};

// Looked up through the current runtime on every call instead of being kept in a static, which
// would tie all runtimes to one hub.
Hub& TheHub() { return engine::Runtime::Current().Get<Hub>(); }

}  // namespace

// Looks at the stored reference without going through Instance(), so asking does not create the
// hub as the other accessors would.
bool Managers::Exists() { return static_cast<bool>(TheHub().instance); }

// The resource manager takes a reference to the pool, so _pool must be declared before _resource
// in the class: members are built in declaration order, whatever the order of this list.
Managers::Managers()
    : _data(std::make_unique<DataManager>()),
      _pool(std::make_unique<PoolManager>()),
      _resource(std::make_unique<ResourceManager>(*_pool)),
      _scene(std::make_unique<SceneManagerEx>()),
      _sound(std::make_unique<SoundManager>()),
      _ui(std::make_unique<UIManager>()) {}

Managers::~Managers() {
    // The ids are compared so that destroying some other Managers component leaves the registered
    // hub in place.
    if (TheHub().instance.Id() == Id()) TheHub().instance.Reset();
}

Managers& Managers::Instance() {
    // After Init() the reference is set, which is what lets the next line dereference it without a
    // check.
    Init();
    return *TheHub().instance.Get();
}

Managers& Managers::Host() { return Instance(); }

void Managers::Init() {
    // Makes repeated calls cheap, and also stops recursion: accessors used during the set-up below
    // come back through here and find the hub already registered.
    if (TheHub().instance) return;

    engine::World& world = engine::World::Current();
    engine::TimeState& time = world.Time();
    time.targetFrameRate = 60;
    time.vSyncCount = 0;
    time.multiTouchEnabled = false;

    engine::GameObject& host = world.CreateObject("@Managers");
    Managers& hub = host.AddComponent<Managers>();
    world.DontDestroyOnLoad(host);
    // Registered before any service or manager is set up, because their start-up code may call the
    // static accessors. Registering later would make such a call build a second hub.
    TheHub().instance = hub;

    // The services owned by the hub are initialised before the managers are attached, so a
    // manager's creation step can already use them.
    hub._data->Init();
    hub._pool->Init();
    hub._sound->Init();

    // Each is stored only once attached, so a creation step sees the
    // managers before it and nothing of those after it.
    hub._game = host.AddComponent<GameManager>();
    hub._unitMan = host.AddComponent<UnitManager>();
    hub._unitCon = host.AddComponent<UnitController>();
    hub._enemyCon = host.AddComponent<EnemyController>();
    hub._input = host.AddComponent<InputManager>();
    hub._grid = host.AddComponent<GridManager>();
    hub._particle = host.AddComponent<ParticleManager>();
    hub._stage = host.AddComponent<StageManager>();
    hub._tempItem = host.AddComponent<TempItemManager>();
    hub._wood = host.AddComponent<WoodManager>();
    hub._camp = host.AddComponent<CampManager>();
}

// A separate step from Init(): building the hub attaches the GameManager but does not call its
// Init() here.
void Managers::GameInit() {
    if (GameManager* game = Game()) game->Init();
}

// These six objects are created in the constructor and owned by the hub, so a reference is enough.
// It must not be kept beyond the hub's life.
DataManager& Managers::Data() { return *Instance()._data; }
PoolManager& Managers::Pool() { return *Instance()._pool; }
ResourceManager& Managers::Resource() { return *Instance()._resource; }
SceneManagerEx& Managers::Scene() { return *Instance()._scene; }
SoundManager& Managers::Sound() { return *Instance()._sound; }
UIManager& Managers::UI() { return *Instance()._ui; }

// These can be null: during Init() for a manager not attached yet, and later if the component has
// been destroyed. Callers in the game test the pointer before use.
GameManager* Managers::Game() { return Instance()._game.Get(); }
UnitManager* Managers::UnitMan() { return Instance()._unitMan.Get(); }
UnitController* Managers::UnitCon() { return Instance()._unitCon.Get(); }
EnemyController* Managers::EnemyCon() { return Instance()._enemyCon.Get(); }
InputManager* Managers::Input() { return Instance()._input.Get(); }
GridManager* Managers::Grid() { return Instance()._grid.Get(); }
ParticleManager* Managers::Particle() { return Instance()._particle.Get(); }
StageManager* Managers::Stage() { return Instance()._stage.Get(); }
TempItemManager* Managers::TempItem() { return Instance()._tempItem.Get(); }
WoodManager* Managers::Wood() { return Instance()._wood.Get(); }
CampManager* Managers::Camp() { return Instance()._camp.Get(); }

// Null when the GameManager is missing. Otherwise the same view object is returned on each call,
// so two callers share one binding.
GameFlow* Managers::Flow() { return Bound(TheHub().flow, Game()); }

BoardSpace* Managers::Board() { return Bound(TheHub().board, Grid()); }

Roster* Managers::Army() { return Bound(TheHub().army, UnitMan()); }

}  // namespace game
