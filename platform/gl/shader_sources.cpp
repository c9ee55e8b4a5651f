#include "platform/gl/shader_sources.h"

namespace platform {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform float uTiling;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsSize;
uniform vec3 uLightDirection;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
    // Lit at the corners: the parts are small on screen and their faces flat
    // or finely divided, and the software renderer shades every pixel on the
    // frame's few threads.
    vec3 normal = normalize(uNormalMatrix * aNormal);
    // Half-lambert keeps the sides away from the light readable.
    float diffuse = dot(normal, -uLightDirection) * 0.5 + 0.5;
    vec4 color = aColor * uTint;
    vColor = vec4(color.rgb * (0.35 + 0.75 * diffuse * diffuse), color.a);
    vUv = uTiling > 0.0 ? aPosition.xz * uTiling
                        : (aPosition.xz - uBoundsMin.xz) / max(uBoundsSize.xz, vec2(1e-4));
}
)";

// Built twice: with the texture, and without it for the untextured meshes
// that are most of a frame, whose white texel the software renderer would
// still fetch for every pixel.
const char* const kMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = vec4(vColor.rgb * texture(uTexture, vUv).rgb, vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
#ifdef OUTLINE
layout(location = 3) in vec4 aBounds;
layout(location = 4) in vec4 aReach;
flat out vec4 vBounds;
flat out vec4 vReach;
#endif
void main() {
    gl_Position = uTransform * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
#ifdef OUTLINE
    vBounds = aBounds;
    vReach = aReach;
#endif
}
)";

// Built four times: plain quads (panels, veils), coverage quads (text), text
// outlines and sprites. The software renderer shades every quad pixel on the
// CPU, and full-screen veils and big panels are most of a frame's UI: a plain
// quad reads no texel, and no quad pays for the other kinds' steps.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
#ifdef OUTLINE
flat in vec4 vBounds;  // the glyph's atlas rectangle
flat in vec4 vReach;   // the copies' offset and radius, in atlas units
const vec2 kRound[8] = vec2[8](vec2(1.0, 0.0), vec2(0.70710678, 0.70710678), vec2(0.0, 1.0),
                               vec2(-0.70710678, 0.70710678), vec2(-1.0, 0.0), vec2(-0.70710678, -0.70710678),
                               vec2(0.0, -1.0), vec2(0.70710678, -0.70710678));
#endif
void main() {
#if defined(OUTLINE)
    // Eight copies of the glyph round it in one colour, as if blended one
    // after the other: what shows through is what each of them leaves.
    float through = 1.0;
    for (int i = 0; i < 8; ++i) {
        vec2 tap = vUv - vReach.xy - vReach.zw * kRound[i];
        float inside = float(all(greaterThanEqual(tap, vBounds.xy)) && all(lessThanEqual(tap, vBounds.zw)));
        through *= 1.0 - vColor.a * inside * textureLod(uTexture, tap, 0.0).r;
    }
    fragColor = vec4(vColor.rgb, 1.0 - through);
#elif defined(COVERAGE)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#elif defined(TEXTURED)
    fragColor = texture(uTexture, vUv) * vColor;
#else
    fragColor = vColor;
#endif
}
)";

std::string ShaderSource(const char* body, std::string_view define) {
    return std::string("#version 330 core\n") + (define.empty() ? "" : "#define " + std::string(define) + "\n") + body;
}

}  // namespace platform
