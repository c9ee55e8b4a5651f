/*
 * Hands out shared wait objects that live until the program ends, and finds a child object through
 * the Transform form of the template search.
 */
#include "game/core/util.h"

#include <map>
#include <memory>

namespace game {

const engine::WaitForSeconds& Util::WaitGet(float waitSec) {
    // Keyed by the exact float; node-based so handed-out references stay valid.
    static std::map<float, std::unique_ptr<engine::WaitForSeconds>> waitDic;
    auto& slot = waitDic[waitSec];
    if (!slot) slot = std::make_unique<engine::WaitForSeconds>(waitSec);
    return *slot;
}

const engine::WaitForFixedUpdate& Util::WaitFixed() {
    static const engine::WaitForFixedUpdate waitFixed;
    return waitFixed;
}

engine::GameObject* Util::FindChild(engine::GameObject* go, std::string_view name,
                                    bool recursive) {
    // A Transform stands in for its object here, so a null `go` and a failed search both come back
    // as null.
    engine::Transform* found = FindChild<engine::Transform>(go, name, recursive);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

}  // namespace game
