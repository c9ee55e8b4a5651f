#pragma once

namespace game {

// Registers the object templates the application core makes by name.
void RegisterCoreTemplates();

}  // namespace game
