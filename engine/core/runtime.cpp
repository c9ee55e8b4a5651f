/*
 * Keeps s_current pointing at the runtime in use; each RuntimeScope puts back the one it replaced,
 * so scopes nest and must end in reverse order.
 */
#include "engine/core/runtime.h"

#include "engine/core/contract.h"

namespace engine {

Runtime::Runtime() : _mainThread(std::this_thread::get_id()) {}

Runtime::~Runtime() = default;

void Runtime::NoneCurrent() {
    contract::Broken("the engine is used on a thread with a runtime current", "Runtime::CurrentOrNull() != nullptr");
}

// False when no runtime is current, even on the thread that built one.
bool Runtime::OnMainThread() { return s_current != nullptr && s_current->_mainThread == std::this_thread::get_id(); }

bool contract::OnMainThread() { return Runtime::OnMainThread(); }

RuntimeScope::RuntimeScope(Runtime& runtime) : _previous(Runtime::s_current) { Runtime::s_current = &runtime; }

RuntimeScope::~RuntimeScope() { Runtime::s_current = _previous; }

}  // namespace engine
