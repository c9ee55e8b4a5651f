#pragma once

namespace app {

// SIGINT, SIGTERM and SIGHUP only raise a flag; the main thread notices it
// between frames and exits normally, flushing the preference store.
void InstallQuitSignals();
bool QuitSignalled();

}  // namespace app
