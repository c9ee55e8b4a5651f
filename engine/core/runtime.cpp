#include "engine/core/runtime.h"

#include "engine/core/contract.h"

namespace engine {
namespace {

thread_local Runtime* t_current = nullptr;

}  // namespace

Runtime::Runtime() : _mainThread(std::this_thread::get_id()) {}

Runtime::~Runtime() = default;

Runtime& Runtime::Current() {
    ENGINE_CONTRACT(t_current != nullptr, "the engine is used on a thread with a runtime current");
    return *t_current;
}

Runtime* Runtime::CurrentOrNull() { return t_current; }

bool Runtime::OnMainThread() { return t_current != nullptr && t_current->_mainThread == std::this_thread::get_id(); }

bool contract::OnMainThread() { return Runtime::OnMainThread(); }

RuntimeScope::RuntimeScope(Runtime& runtime) : _previous(t_current) { t_current = &runtime; }

RuntimeScope::~RuntimeScope() { t_current = _previous; }

}  // namespace engine
