#pragma once

namespace app {

// Gives every closed standard stream a stand-in before anything else opens a
// file: otherwise the next file opened takes its descriptor, and log lines
// or answers land in it (or requests are read from it). A closed input
// reads as its end, a closed output takes what is written and drops it, and
// with standard error closed the log writes to its file alone.
void GuardStandardStreams();

}  // namespace app
