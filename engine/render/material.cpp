/*
 * Builds a Material from JSON and lets callers replace its texture by property name. Parsing stops
 * at the first malformed field and returns null, so a returned material has passed every check,
 * with its texture pointer still unset.
 */
#include "engine/render/material.h"

#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/asset_json.h"

namespace engine {

// Both accepted names set the same field, and a null sprite clears it. A refused name leaves the
// current texture in place.
bool Material::SetTexture(std::string_view property, std::shared_ptr<const Sprite> sprite) {
    if (property != kMainTexture && property != kMainTextureAlias) {
        Log::Warning(fmt::format("Material {} has no texture property {}", name, property));
        return false;
    }
    texture = std::move(sprite);
    return true;
}

std::shared_ptr<Material> ParseMaterial(const nlohmann::json& description, std::string name,
                                        std::string& textureName, std::string& error) {
    if (!description.is_object()) {
        error = "a material must be an object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    auto color = ReadColor(description, "color", material->color, error);
    if (!color) return nullptr;
    material->color = *color;
    // Cleared so that a reused string can't carry over an earlier material's name.
    textureName.clear();
    if (auto it = description.find("texture"); it != description.end()) {
        if (!it->is_string()) {
            error = "\"texture\" must be a sprite name";
            return nullptr;
        }
        textureName = it->get<std::string>();
    }
    if (auto it = description.find("tiling"); it != description.end()) {
        // The type test must come first, since get<float>() throws on a non-number.
        if (!it->is_number() || it->get<float>() < 0.0f) {
            error = "\"tiling\" must be a number of at least 0";
            return nullptr;
        }
        material->textureTiling = it->get<float>();
    }
    return material;
}

}  // namespace engine
