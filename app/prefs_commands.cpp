/*
 * Answers the `prefs` request with two JSON objects keyed by preference name: what the store
 * holds, and what is pending.
 */
#include <variant>

#include "app/automation.h"
#include "app/commands.h"
#include "engine/prefs/prefs.h"

namespace app {
namespace {

Json ToJson(const engine::PrefValue& value) {
    return std::visit([](const auto& held) { return Json(held); }, value);
}

}  // namespace

void RegisterPrefsCommands(Automation& automation) {
    automation.Register("prefs", [](const Request&) {
        Json stored = Json::object();
        for (const auto& [key, value] : engine::Prefs::Stored()) stored[key] = ToJson(value);
        Json pending = Json::object();
        // A pending entry without a value is answered as null, which keeps it apart from a key
        // that is not pending.
        for (const auto& [key, value] : engine::Prefs::Pending()) pending[key] = value ? ToJson(*value) : Json();
        return Json{{"stored", std::move(stored)}, {"pending", std::move(pending)}};
    });
}

}  // namespace app
