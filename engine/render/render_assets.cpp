/*
 * Turns asset names into meshes, materials and sprites by giving the resource store one loader for
 * each type. A loader finds the file for a name and passes it to the matching Load function, which
 * reads it and leaves the decoding to the type's own parser. Failures are logged where they occur
 * and come back as null. A material's texture goes through the store again as a sprite, so the
 * sprite loader must be registered before a textured material is loaded.
 */
#include "engine/render/render_assets.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resource/resources.h"

namespace engine {
namespace {

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, const char* kind) {
    std::ifstream in(file);
    if (!in) {
        Log::Error(fmt::format("{} cannot be read: {}", kind, file.string()));
        return std::nullopt;
    }
    // With exceptions turned off, bad syntax gives a discarded value instead of a throw; an empty
    // file ends up here too.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::Error(fmt::format("{} is not valid JSON: {}", kind, file.string()));
        return std::nullopt;
    }
    return json;
}

// The kind's own folder first, so that a mesh and a material may share a name.
template <class T, class LoadFile>
void Register(const char* kind, const char* folder, const char* extension, LoadFile loadFile) {
    // The loader outlives this call, so it captures by value. For `kind`, `folder` and `extension`
    // that copies only the pointers, which must therefore point to string literals or other
    // lasting text.
    Resources::RegisterLoader<T>([=](const std::string& path) -> std::shared_ptr<T> {
        auto file = Resources::FindFile(std::string(folder) + "/" + path, {extension});
        // Mesh "crate" is sought as meshes/crate.json, then as crate.json.
        if (!file) file = Resources::FindFile(path, {extension});
        if (!file) {
            Log::Error(fmt::format("{} not found: {}", kind, path));
            return nullptr;
        }
        return loadFile(*file, path);
    });
}

}  // namespace

std::shared_ptr<Mesh> LoadMeshFile(const std::filesystem::path& file, std::string name) {
    auto json = ReadJson(file, "Mesh");
    if (!json) return nullptr;
    std::string error;
    auto mesh = ParseMesh(*json, std::move(name), error);
    if (!mesh) Log::Error(fmt::format("Mesh {} is malformed: {}", file.string(), error));
    return mesh;
}

std::shared_ptr<Material> LoadMaterialFile(const std::filesystem::path& file, std::string name) {
    auto json = ReadJson(file, "Material");
    if (!json) return nullptr;
    std::string error, textureName;
    // `name` may be empty once moved from, so later messages use `material->name`.
    auto material = ParseMaterial(*json, std::move(name), textureName, error);
    if (!material) {
        Log::Error(fmt::format("Material {} is malformed: {}", file.string(), error));
        return nullptr;
    }
    if (!textureName.empty()) {
        // A missing sprite costs only the texture: the material still loads, with its colour and
        // tiling.
        material->texture = Resources::Load<Sprite>(textureName);
        if (!material->texture) {
            Log::Warning(fmt::format("Material {} shows no texture: sprite {} is missing",
                                     material->name, textureName));
        }
    }
    return material;
}

std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("Sprite cannot be read: {}", file.string()));
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    std::string error;
    auto sprite = DecodeSprite(bytes, std::move(name), error);
    if (!sprite) Log::Error(fmt::format("Sprite {} is damaged: {}", file.string(), error));
    return sprite;
}

void RegisterRenderAssetLoaders() {
    Register<Mesh>("Mesh", "meshes", ".json", &LoadMeshFile);
    Register<Material>("Material", "materials", ".json", &LoadMaterialFile);
    Register<Sprite>("Sprite", "sprites", ".png", &LoadSpriteFile);
}

// The mesh loader stands for all three, so one registered beforehand makes this do nothing.
void EnsureRenderAssetLoaders() {
    // Asked again for a fresh store, not only once per game.
    if (!Resources::HasLoader<Mesh>()) RegisterRenderAssetLoaders();
}

}  // namespace engine
