#pragma once

#include <string>
#include <string_view>

namespace platform {

// A linked GLSL program; 0 (with the compiler's words in `error`) on failure.
// `retrievable`: its binary is to be read back (ProgramCache).
unsigned int BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                          std::string& error, bool retrievable = false);

}  // namespace platform
