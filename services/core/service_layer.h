#pragma once

namespace Ostrevan {

// The layer's whole life in one session: started once the first scene has
// loaded (the outside services installed before), ended before they go.
void StartServiceLayer();
// Drops every format, handler, deferred event and queued action, back to
// the state at process start.
void EndServiceLayer();

}  // namespace Ostrevan
