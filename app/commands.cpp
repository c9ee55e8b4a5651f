#include "app/commands.h"

namespace app {

void RegisterEngineCommands(Automation& automation, platform::HeadlessPlatform* headless) {
    RegisterTimeCommands(automation);
    RegisterTargetCommands(automation);
    RegisterReadingCommands(automation);
    RegisterPrefsCommands(automation);
    RegisterSoundCommands(automation, headless);
}

}  // namespace app
