#pragma once

namespace platform {
class HeadlessPlatform;
}

namespace app {

class Automation;

// Every engine-level request: what follows, together.
void RegisterEngineCommands(Automation& automation, platform::HeadlessPlatform* headless);

// The engine-level requests, by section of the protocol.
void RegisterTimeCommands(Automation& automation);
void RegisterTargetCommands(Automation& automation);
void RegisterReadingCommands(Automation& automation);
void RegisterPrefsCommands(Automation& automation);
// `headless` is null in a window, where nothing is recorded.
void RegisterSoundCommands(Automation& automation, platform::HeadlessPlatform* headless);

}  // namespace app
