/*
 * Makes parts on demand and destroys them newest first, with atomic slots for look-up and
 * _madeOrder for the order of destruction. The mutex guards making and that list, but destructors
 * run outside it, and a part made during teardown is picked up by a later round.
 */
#include "engine/core/part_store.h"

#include <algorithm>

#include "engine/core/contract.h"

namespace engine {

PartStore::~PartStore() {
    for (;;) {
        Made last{};
        {
            std::lock_guard lock(_making);
            if (_madeOrder.empty()) break;
            last = _madeOrder.back();
            _madeOrder.pop_back();
        }
        // Still reachable while it goes; then its slot is free.
        last.destroy(_slots[last.slot].load(std::memory_order_acquire));
        _slots[last.slot].store(nullptr, std::memory_order_release);
    }
}

std::size_t PartStore::NextSlot() {
    static std::atomic<std::size_t> next{0};
    // The counter only has to give distinct numbers, so relaxed ordering is enough.
    const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
    ENGINE_CONTRACT(slot < kMaxKinds, "a part store holds at most PartStore::kMaxKinds kinds of part");
    return slot;
}

void* PartStore::Make(std::size_t slot, void* (*make)(), void (*destroy)(void*)) {
    std::lock_guard lock(_making);
    // Another thread may have made the part between Get's unlocked test and this lock.
    if (void* made = _slots[slot].load(std::memory_order_acquire)) return made;
    // Parts that this constructor gets are listed first, so they outlive it: if A gets B, the list
    // is B, A.
    void* part = make();
    _madeOrder.push_back({slot, destroy});
    _slots[slot].store(part, std::memory_order_release);
    return part;
}

void PartStore::Drop(std::size_t slot) {
    void (*destroy)(void*) = nullptr;
    {
        std::lock_guard lock(_making);
        const auto found = std::find_if(_madeOrder.begin(), _madeOrder.end(),
                                        [slot](const Made& made) { return made.slot == slot; });
        if (found == _madeOrder.end()) return;
        destroy = found->destroy;
        _madeOrder.erase(found);
    }
    destroy(_slots[slot].load(std::memory_order_acquire));
    _slots[slot].store(nullptr, std::memory_order_release);
}

}  // namespace engine
