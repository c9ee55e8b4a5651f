/*
 * Fills one Automation with the engine's requests by calling the registration function of each
 * protocol section in turn.
 */
#include "app/commands.h"

namespace app {

void RegisterEngineCommands(Automation& automation) {
    RegisterTimeCommands(automation);
    RegisterTargetCommands(automation);
    RegisterReadingCommands(automation);
    RegisterPrefsCommands(automation);
    RegisterSoundCommands(automation);
    RegisterFramesCommand(automation);
    RegisterLifecycleCommands(automation);
}

}  // namespace app
