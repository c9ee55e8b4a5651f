/*
 * Registers the template from which a scene's event system object is built by name; waking that
 * object requests the world's event system, which creates the link to pointer input.
 */
#include "game/core/core_templates.h"

#include "engine/resource/resources.h"
#include "engine/ui/event_system.h"
#include "engine/scene/world.h"
#include "game/core/event_system_object.h"

namespace game {

void EventSystemObject::Awake() { GetWorld().System<engine::EventSystem>(); }

void RegisterCoreTemplates() {
    engine::Resources::RegisterTemplate({
        .name = "EventSystem",
        .poolable = false,
        .build = [](engine::GameObject& root) { root.AddComponent<EventSystemObject>(); },
    });
}

}  // namespace game
