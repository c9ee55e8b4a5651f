#pragma once

namespace app {

class Automation;

// The engine-level requests, by section of the protocol.
void RegisterTimeCommands(Automation& automation);
void RegisterTargetCommands(Automation& automation);
void RegisterReadingCommands(Automation& automation);
void RegisterPrefsCommands(Automation& automation);

}  // namespace app
