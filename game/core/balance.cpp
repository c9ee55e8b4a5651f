/*
 * Keeps one Balance per engine runtime, starting from the defaults, for the Define lookups to
 * read.
 */
#include "game/core/balance.h"

#include "engine/core/runtime.h"
#include "game/core/define.h"

namespace game {
namespace {

// The calling thread's game's balance, kept in its engine runtime.
struct BalanceSlot {
    Balance balance = Balance::Defaults();
};

Balance& Slot() { return engine::Runtime::Current().Get<BalanceSlot>().balance; }

}  // namespace

Balance Balance::Defaults() {
    Balance b;
    // Only the tables are copied from Define; the single amounts keep their member initialisers.
    b.spawnPrice.assign(Define::SpawnPrice.begin(), Define::SpawnPrice.end());
    b.targetSpawnCount.assign(Define::TargetSpawnCount.begin(), Define::TargetSpawnCount.end());
    b.woodFillCount.assign(Define::WoodFillCount.begin(), Define::WoodFillCount.end());
    return b;
}

const Balance& Balance::Current() { return Slot(); }

// Assigns in place, so a reference from Current() then shows the new values.
void Balance::Set(Balance balance) { Slot() = std::move(balance); }

}  // namespace game
