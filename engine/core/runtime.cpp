#include "engine/core/runtime.h"

#include "engine/core/contract.h"

namespace engine {
namespace {

thread_local Runtime* t_current = nullptr;

}  // namespace

Runtime::Runtime() : _mainThread(std::this_thread::get_id()) {}

Runtime::~Runtime() {
    // A part going may still reach one made before it; one it makes anew
    // goes in the next round.
    for (;;) {
        Made last{};
        {
            std::lock_guard lock(_making);
            if (_madeOrder.empty()) break;
            last = _madeOrder.back();
            _madeOrder.pop_back();
        }
        void* part = _slots[last.slot].exchange(nullptr, std::memory_order_acq_rel);
        last.destroy(part);
    }
}

Runtime& Runtime::Current() {
    ENGINE_CONTRACT(t_current != nullptr, "the engine is used on a thread with a runtime current");
    return *t_current;
}

Runtime* Runtime::CurrentOrNull() { return t_current; }

bool Runtime::OnMainThread() { return t_current != nullptr && t_current->_mainThread == std::this_thread::get_id(); }

std::size_t Runtime::NextSlot() {
    static std::atomic<std::size_t> next{0};
    const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
    ENGINE_CONTRACT(slot < kMaxParts, "a runtime holds at most Runtime::kMaxParts kinds of part");
    return slot;
}

void* Runtime::Make(std::size_t slot, void* (*make)(), void (*destroy)(void*)) {
    std::lock_guard lock(_making);
    if (void* made = _slots[slot].load(std::memory_order_acquire)) return made;
    void* part = make();
    _madeOrder.push_back({slot, destroy});
    _slots[slot].store(part, std::memory_order_release);
    return part;
}

bool contract::OnMainThread() { return Runtime::OnMainThread(); }

RuntimeScope::RuntimeScope(Runtime& runtime) : _previous(t_current) { t_current = &runtime; }

RuntimeScope::~RuntimeScope() { t_current = _previous; }

}  // namespace engine
