#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/sprite.h"

namespace engine {

// Surface of a mesh: a colour that tints the mesh's vertex colours and an
// optional texture. Shared between renderers unless one asks for its own copy.
struct Material {
    // Names a game may use for the main texture.
    static constexpr std::string_view kMainTexture = "_BaseMap";
    static constexpr std::string_view kMainTextureAlias = "_MainTex";

    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<const Sprite> texture;
    // Texture repeats per world unit of the mesh's x/z; 0 maps it once over the bounds.
    float textureTiling = 0.0f;

    // false (with a log line) for a property other than the main texture.
    bool SetTexture(std::string_view property, std::shared_ptr<const Sprite> sprite);
};

// {"color": ..., "texture": "SpriteName", "tiling": 1}. The texture name is
// returned in `textureName` for the caller to resolve; nothing, with the reason
// in `error`, for a malformed description.
std::shared_ptr<Material> ParseMaterial(const nlohmann::json& description, std::string name,
                                        std::string& textureName, std::string& error);

}  // namespace engine
