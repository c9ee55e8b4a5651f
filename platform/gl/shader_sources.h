#pragma once

#include <string>
#include <string_view>

namespace platform {

// The mesh programs' stages, lit at the corners; the fragment stage is built
// with TEXTURED and without.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The quad programs' stages, built plain, with COVERAGE (text), OUTLINE (text
// outlines) and TEXTURED (sprites).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

// A shader source with the switch `define` set (none when empty).
std::string ShaderSource(const char* body, std::string_view define);

}  // namespace platform
