#pragma once

namespace lab {

// Whether the command line is the lab's: `mergelane lab ...`, a replay
// played back (--replay) or a game recorded (--record).
bool TakesCommandLine(int argc, char** argv);
// Runs it; answers the process exit status.
int RunCommandLine(int argc, char** argv);

// `mergelane lab ...`: argv[1] is "lab".
int RunLabCommand(int argc, char** argv);

}  // namespace lab
