#pragma once

namespace lab {

// `mergelane lab ...`: argv[1] is "lab". Answers the process exit status.
int RunLabCommand(int argc, char** argv);

}  // namespace lab
